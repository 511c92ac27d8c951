#include "quelplay/game/daychange.h"

#include <QDate>

#include "formats/datafolder.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/files/faultinjection.h"
#include "platform/files/files.h"
#include "platform/files/sharedwrite.h"
#include "platform/windows/dialogs.h"
#include "quelplay/playerstore.h"

const char* const kDawnLines[8] = {
    "Dawn spreads throughout the land",
    "The days gaze brings happiness to the land",
    "The last burning candles are put to sleep",
    "A rooster can be heard in the distance",
    "Butterflies fill the forests, birds are singing a new day",
    "Warming tides of day approach as the night is swept away",
    "The woodland creatures awaken to heavens door opening",
    "A new day arives brining new dreams",
};

namespace {

// A file of the game folder, found whatever the case of its letters.
std::string GameFile(std::string_view relative) {
    const std::string path = platform::JoinPath(GetProgramFolder(), relative);
    return platform::ResolveExisting(path).value_or(path);
}

// The calendar date of a packed MS-DOS date and time.
QDate DosDate(int32_t stamp) {
    const uint32_t v = uint32_t(stamp);
    return QDate(int((v >> 25) & 0x7F) + 1980, int((v >> 21) & 0x0F), int((v >> 16) & 0x1F));
}

// True when today's news exists and was last written on another day, by the
// dates as the user writes them.
bool NewDay() {
    const int32_t age = platform::FileAge(TodaysNewsPath());
    if (age == -1) return false;
    return platform::DateToStr(platform::Today()) != platform::DateToStr(DosDate(age));
}

void NewDayForPlayer(formats::TPlayerRecord& p) {
    p.newday = 1;
    if (p.alive == 0) {
        p.hitpoints = int32_t(p.maxhitpoints);
        p.alive = 1;
        for (formats::TDayVar& v : p.samedayvars) v.varvalue = 0;
    }
}

}  // namespace

std::string TodaysNewsPath() {
    return GameFile(formats::kTodaysNewsFile);
}
std::string YesterdaysNewsPath() {
    return GameFile(formats::kYesterdaysNewsFile);
}

void DayChange() {
    if (!NewDay()) return;
    bool started = false;
    bool rolled = true;
    {
        // Another copy starting at the same moment may have found the old date
        // too; whoever holds the lock first changes the day, and the other
        // finds the news file dated today when it looks again inside.
        PlayerStoreLock lock;
        if (!NewDay()) return;
        // The news file's date marks the day as begun, so it moves only once
        // the players' new day is saved: a store that cannot be read or saved
        // leaves the news as it was, and the next start tries again. A stale
        // table is never written over the store.
        if (RefreshPlayerStore()) {
            for (formats::TPlayerRecord& p : players) NewDayForPlayer(p);
            started = SavePlayerStore();
            // The reset in memory was not saved: the next refresh reads the
            // store again instead of trusting it.
            if (!started) playerstoreage = {};
        }
        if (started) {
            platform::FaultPoint("day.saved");
            platform::RemoveSharedFile(YesterdaysNewsPath(), GetProgramFolder());
            // Whatever stood under yesterday's name (a link or a pipe
            // included) is gone now; only what cannot be removed (a folder)
            // stops the news from rolling over, and the player is told.
            if (!platform::RenameSharedFile(
                    TodaysNewsPath(),
                    platform::JoinPath(GetProgramFolder(), formats::kYesterdaysNewsFile),
                    GetProgramFolder())) {
                rolled = false;
            }
            WriteNews(kDawnLines[platform::Random(8)]);
        }
    }
    // The box waits for a person, so it comes after the lock is given back.
    if (started && !rolled) {
        platform::ShowMessage("Yesterday's news " + platform::ShownPath(YesterdaysNewsPath()) +
                              " could not be replaced by today's news");
    }
    platform::ShowMessage(started ? "It's a new day for everyone"
                                  : "The new day could not be started, so nothing was changed; "
                                    "the next start tries again.");
}

void WriteNews(const std::string& text) {
    try {
        // Appending is not one step on a network file system, so copies on
        // other machines would overwrite each other's lines: the line goes in
        // under the shared lock. A news file leading out of the game folder
        // is not written.
        const auto path = GameFilePath(formats::kTodaysNewsFile);
        if (!path) throw platform::IoError(platform::IoError::AccessDenied, TodaysNewsPath());
        PlayerStoreLock lock;
        platform::AppendTextLine(*path, text, GetProgramFolder());
    } catch (const std::exception&) {
        platform::ShowMessage("Error (WRITENEWS): NEWS failed to be updated");
    }
}
