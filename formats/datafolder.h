// The files the game keeps in the game folder's DATA folder, which every game
// copy shares: their names relative to the game folder, written with "\" as
// on Windows. The programs spell these only here.
#pragma once

#include <cstdint>
#include <string>

namespace formats {

// The shared folder itself; the lock every change in it is taken under lies
// there too.
inline constexpr char kDataFolder[] = "DATA";
// The player store: every slot's record, read and written whole.
inline constexpr char kPlayerStoreFile[] = "DATA\\crunch.dat";
// Today's news; its date is the day the game last began.
inline constexpr char kTodaysNewsFile[] = "DATA\\NEWS.TXT";
// Yesterday's news, today's renamed when a new day begins.
inline constexpr char kYesterdaysNewsFile[] = "DATA\\YNEWS.TXT";
// The kept letter of a sending that has not finished yet.
inline constexpr char kPendingLetterFile[] = "DATA\\MAILSEND.PND";

// The message file of a player slot: DATA\<slot>.MSG.
std::string MessageFileName(int32_t slot);
// The note of where a reading of that file got to: DATA\<slot>.READ.
std::string ReadingNoteFileName(int32_t slot);

}  // namespace formats
