// The player store: every player of the game folder in one file of fixed
// slots, DATA\crunch.dat, held whole in memory and shared by every game copy
// that runs on the folder.
//
// Sharing: every operation that reads or writes the file holds the DATA
// folder's lock (PlayerStoreLock), so a save's reload, merge and write happen
// as one step and no copy's write is lost in between. The file is replaced
// atomically, so no copy ever sees a half-written store.
//
// Failures: a read or write that fails is tried again for about a second;
// when it still fails, a message box names the file and the reason, the
// table in memory keeps its contents, nothing on disk is overwritten, and the
// operation returns false so the caller's action ends there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/defaults.h"
#include "formats/tables.h"
#include "platform/files/files.h"
#include "quelplay/gamefolder.h"

// players[1..200]: the whole store; an index outside 1..200 throws.
extern formats::TPlayerTable players;
// Slot of the signed-in player: 0 = none, -1 = creation found no free slot.
extern int32_t currentplayer;
// The store file's change stamp at this copy's last load or save (fine
// enough to see every write, unlike a 2-second time stamp).
extern platform::ChangeStamp playerstoreage;
// The record SavePlayer holds across a reload.
extern formats::TPlayerRecord savebuffer;

// The full path of the store file (found whatever the case of its letters).
std::string PlayerStorePath();

// In memory only: every slot's name becomes "[NONE]".
void ClearPlayerStore();
// Writes the whole table over the store file and remembers its stamp.
bool SavePlayerStore();
// Creates the store when the file is missing; reloads it when another copy
// wrote it since this copy's last load or save.
bool RefreshPlayerStore();
// First slot whose name equals name exactly; -1 when none.
int32_t FindPlayer(std::string_view name);
// Refreshes, then the first free slot of 1..199; -1 when none, and
// kPlayerStoreFailed when the store could not be read (its message is shown).
inline constexpr int32_t kPlayerStoreFailed = -2;
int32_t FindFreePlayerSlot();
// Writes this slot's record from memory into the store; every other slot
// comes from the file.
bool SavePlayer(int32_t slot);
// SavePlayer, with change run on the freshly reloaded table (after slot was
// put back from memory) before the write, all under the store's lock: a
// change to another player's record (a letter's flag, an accepted alliance)
// starts from what that player's own copy stored last instead of from this
// copy's older view of it. An error that change raises leaves the file as it
// was and passes on, after the lock is released.
bool SavePlayerWith(int32_t slot, const std::function<void()>& change);
// Fills a new player's record in slot and writes the store. Fails with the
// platform's IoError when the world object file cannot be loaded (nothing is
// written then); false when the store could not be read or written. On either
// failure the slot in memory is left as it was. When another copy stored a
// player in slot meanwhile, the next free slot is taken instead and
// currentplayer follows it.
bool InitPlayerRecord(int32_t slot, std::string_view name, std::string_view password,
                      std::string_view gender, std::string_view picture);

// Holds the DATA folder's lock for the player store while it lives; nested
// holders in one program share the one lock. Code that changes the store outside the
// operations above (the day change) holds one around its refresh and save.
// Throws platform::IoError when the lock cannot be had (DATA missing, ...).
class PlayerStoreLock {
public:
    PlayerStoreLock();
    ~PlayerStoreLock();
    PlayerStoreLock(const PlayerStoreLock&) = delete;
    PlayerStoreLock& operator=(const PlayerStoreLock&) = delete;

private:
    std::unique_ptr<platform::FolderLock> lock_;
};

// Whether saves wait until the store is on the disk before replacing the old
// file (see the store's source for the measured cost).
extern const bool kFlushPlayerStore;
