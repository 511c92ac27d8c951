#include "quelplay/playerstore.h"

#include <cerrno>
#include <memory>
#include <optional>

#include "formats/datafolder.h"
#include "formats/defaults.h"
#include "formats/worldfiles.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/world.h"

formats::TPlayerTable players;
int32_t currentplayer = 0;
platform::ChangeStamp playerstoreage;
formats::TPlayerRecord savebuffer;

// A key press saves the store, so a save must survive a crash of the machine
// as well as of the program: the new store is on the disk before it replaces
// the old one. bench_store measures what this costs per save.
const bool kFlushPlayerStore = true;

namespace {

// A failing read or write is tried again for about a second: long enough to
// ride over another program briefly holding the file, short enough that the
// player is not left waiting on a file that stays broken.
constexpr int kTries = 20;
constexpr int kPauseMs = 50;

using Failure = std::optional<std::string>;

std::string DataFolderPath() {
    return platform::JoinPath(GetProgramFolder(), formats::kDataFolder);
}

std::string ReasonOf(const platform::IoError& error) {
    if (error.code() == platform::IoError::ReadBeyondEnd) {
        return "the file is shorter than 243200 bytes, so it was neither read nor written over";
    }
    return error.what();
}

// Runs one attempt (open, one block, close) until it succeeds or the tries are
// used up; the text of the last failure otherwise.
template <typename Attempt>
Failure Retried(Attempt attempt, std::string& reason) {
    for (int i = 0; i < kTries; ++i) {
        if (i > 0) platform::Sleep(kPauseMs);
        try {
            attempt();
            return std::nullopt;
        } catch (const platform::IoError& error) {
            reason = ReasonOf(error);
        }
    }
    return reason;
}

// The store is written and read only inside the game folder: a link that
// leads elsewhere would have this game read, and then write over, a file that
// is none of its business.
Failure Outside(const std::string& path) {
    if (GameFilePath(formats::kPlayerStoreFile)) return std::nullopt;
    return "The player store " + platform::ShownPath(path) +
           " leads outside the game folder, so it was neither read nor written.";
}

Failure WriteStore() {
    const std::string path = PlayerStorePath();
    if (Failure failure = Outside(path)) return failure;
    std::string reason;
    if (Retried([&] { SavePlayerStoreFile(path, players, kFlushPlayerStore, GetProgramFolder()); },
                reason)) {
        return "The player store " + platform::ShownPath(path) + " could not be saved: " + reason +
               ".";
    }
    playerstoreage = platform::FileChangeStamp(path);
    return std::nullopt;
}

// True only when DATA holds no entry of the store's name at all. A name that
// is there but cannot be examined (a link to a share that is not mounted, a
// file system error) is not a missing store: writing every slot free over it
// would lose every player.
bool StoreMissing(const std::string& path) {
    return platform::NameIsAbsent(path);
}

Failure Refresh() {
    const std::string path = PlayerStorePath();
    platform::ChangeStamp stamp = platform::FileChangeStamp(path);
    if (!stamp.exists && StoreMissing(path)) {
        ClearPlayerStore();
        return WriteStore();
    }
    if (stamp.exists && stamp == playerstoreage) return std::nullopt;
    if (Failure failure = Outside(path)) return failure;
    std::string reason;
    // The stamp is the very file read, taken from its open descriptor: a
    // file swapped in meanwhile is never read, nor taken for the one read.
    auto attempt = [&] { LoadPlayerStoreFile(path, players, GetProgramFolder(), &stamp); };
    if (Retried(attempt, reason)) {
        return "The player store " + platform::ShownPath(path) + " could not be read: " + reason +
               ".";
    }
    playerstoreage = stamp;
    return std::nullopt;
}

// Runs body under the store's lock; a failure is shown once the lock is
// released, so no other copy waits on this one's message box.
template <typename Body>
bool Locked(Body body) {
    Failure failure;
    {
        std::unique_ptr<PlayerStoreLock> lock;
        const std::string data = DataFolderPath();
        const auto found = platform::ResolveExisting(data);
        if (!found || !platform::DirectoryExists(*found)) {
            failure = "The folder " + data +
                      " is missing, so the player store can be neither read nor saved.";
        } else {
            try {
                lock = std::make_unique<PlayerStoreLock>();
            } catch (const platform::IoError& error) {
                failure = "The player store in " + *found +
                          " could not be locked: " + std::string(error.what()) + ".";
            }
        }
        if (!failure) failure = body();
    }
    if (failure) {
        platform::ShowMessage(*failure);
        return false;
    }
    return true;
}

}  // namespace

PlayerStoreLock::PlayerStoreLock() {
    const std::string data = DataFolderPath();
    // The lock file is made only inside the game folder, never where a DATA
    // that is a link would lead.
    lock_ = std::make_unique<platform::FolderLock>(platform::ResolveExisting(data).value_or(data),
                                                   GetProgramFolder());
}

PlayerStoreLock::~PlayerStoreLock() = default;

std::string PlayerStorePath() {
    return platform::ResolveForWrite(
        platform::JoinPath(GetProgramFolder(), formats::kPlayerStoreFile));
}

void ClearPlayerStore() {
    for (formats::TPlayerRecord& record : players) record.name.Set(formats::kFreeSlotName);
}

bool SavePlayerStore() {
    return Locked([] { return WriteStore(); });
}

bool RefreshPlayerStore() {
    return Locked([] { return Refresh(); });
}

int32_t FindPlayer(std::string_view name) {
    for (int slot = formats::TPlayerTable::low; slot <= formats::TPlayerTable::high; ++slot) {
        if (players[slot].name == name) return slot;
    }
    return -1;
}

namespace {
// Slot 200 is never handed out: the store admits 199 players.
int32_t FirstFreeSlot() {
    for (int slot = 1; slot <= formats::kPlayerSlots - 1; ++slot) {
        if (players[slot].name == formats::kFreeSlotName) return slot;
    }
    return -1;
}
}  // namespace

int32_t FindFreePlayerSlot() {
    if (!RefreshPlayerStore()) return kPlayerStoreFailed;
    return FirstFreeSlot();
}

bool SavePlayer(int32_t slot) {
    savebuffer = players[slot];
    return Locked([slot]() -> Failure {
        if (Failure failure = Refresh()) return failure;
        players[slot] = savebuffer;
        return WriteStore();
    });
}

bool SavePlayerWith(int32_t slot, const std::function<void()>& change) {
    savebuffer = players[slot];
    return Locked([slot, &change]() -> Failure {
        if (Failure failure = Refresh()) return failure;
        players[slot] = savebuffer;
        change();
        return WriteStore();
    });
}

bool InitPlayerRecord(int32_t slot, std::string_view name, std::string_view password,
                      std::string_view gender, std::string_view picture) {
    return Locked([&]() -> Failure {
        if (Failure failure = Refresh()) return failure;
        // Another copy may have stored a player in this slot since it was
        // found free; a new player never overwrites one, he takes the next
        // free slot instead.
        if (!(players[slot].name == formats::kFreeSlotName)) {
            const int32_t other = FirstFreeSlot();
            if (other < 0)
                return "Sorry but there are too many people in the Quelmarch at the moment";
            if (currentplayer == slot) currentplayer = other;
            slot = other;
        }
        formats::TPlayerRecord& p = players[slot];
        // A creation that fails on its world or its write must leave no
        // half-made player behind: the next save of any player would write it
        // to the store.
        const formats::TPlayerRecord before = p;
        formats::NewPlayerRecord(p, name, password, gender, picture);
        // The caller has made the new slot the current one: this is its world.
        try {
            LoadWorldFile(players[currentplayer].worldname.Get() + ".wof");
        } catch (...) {
            players[slot] = before;
            throw;
        }
        // -1 (no such object) keeps its low byte, 255: none.
        p.armournum = static_cast<uint8_t>(FindWorldObject(formats::kNewPlayerArmour) & 0xFF);
        p.weaponnum = static_cast<uint8_t>(FindWorldObject(formats::kNewPlayerWeapon) & 0xFF);
        Failure failure = WriteStore();
        if (failure) players[slot] = before;
        return failure;
    });
}
