// The kept letter of a sending (DATA\MAILSEND.PND): the letter written whole
// beside the message files, with the sender's gold before and after, before
// the store says the gold has left (see SendLetter, SettlePendingLetter).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A letter kept whole while its sending is under way: the receiver's slot,
// the sender's slot, the sender's gold before and after the sending, the
// length of the message file before it, then the message's lines.
struct PendingLetter {
    int32_t slot = 0;
    int32_t sender = 0;
    int32_t before = 0;
    int32_t after = 0;
    int64_t length = 0;
    std::vector<std::string> lines;
    bool operator==(const PendingLetter&) const = default;
};

// Writes the letter in one step, flushed to disk.
void KeepPendingLetter(const PendingLetter& letter);

// Nothing when the kept file is no letter of this game (it was written in
// one step, so a kill never leaves half of one). One longer than any letter
// a player writes is removed and refused with a message naming it.
std::optional<PendingLetter> ReadPendingLetter();

// True when the kept letter is this one: another copy may have delivered it
// meanwhile, and kept a letter of its own since.
bool StillPending(const PendingLetter& letter);

// Removes the kept letter, if any. Throws platform::IoError when it stays.
void RemovePendingLetter();
