// The game's entry: its state as at start, the windows, the random generator,
// the day change, then the message loop with the title window.
#include <QApplication>

#include "platform/core/random.h"
#include "platform/platformstate.h"
#include "platform/windows/application.h"
#include "quelplay/game/daychange.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/gamestate.h"
#include "quelplay/mailfile.h"
#include "quelplay/title.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ResetPlatformState();
    ResetGameState();
    platform::SetTitle("Quelmarch");
    CreateGameWindows();
    gamefrm->SetDoubleBuffered(true);
    platform::Randomize();
    // A letter whose sending was cut short is finished before anyone plays.
    platform::Guarded(SettlePendingLetter);
    // Its message comes before the title window.
    platform::Guarded(DayChange);
    return platform::Run();
}
