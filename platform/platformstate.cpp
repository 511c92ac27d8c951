/*
 * Resets the layer's process-wide settings one after another, each through the call of the part
 * that owns it, so a new setting of this kind has to be added to the list here.
 */
#include "platform/platformstate.h"

#include "platform/core/random.h"
#include "platform/files/faultinjection.h"
#include "platform/files/filenames.h"
#include "platform/files/folderlock.h"
#include "platform/files/sharedwrite.h"
#include "platform/sound/media.h"
#include "platform/windows/application.h"
#include "platform/windows/fonts.h"

namespace platform {

void ResetPlatformState() {
    ResetApplicationState();
    SetProgramFile("");
    ProgramRandom().set_seed(0);
    ForgetFittedFonts();
    MediaPlayer::SetClockSpeed(1.0);
    UseKernelConfinement(true);
    FolderLock::SetPatience(FolderLock::kDefaultPatienceMs);
    ClearFaults();
}

}  // namespace platform
