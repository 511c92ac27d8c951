// The message file of a player slot, DATA\<slot>.MSG: plain text that senders
// append whole messages to and the slot's owner takes and reads. One message:
//   [START] / FROM: <sender> / the letter lines / [DATA] / PLAYERINDEX /
//   <sender slot> / MARRAGE / TRUE|FALSE / ALLIANCE / TRUE|FALSE / SENDGOLD /
//   <amount> / ITEM / -1 / [END]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The path of the slot's message file (found whatever its letter case).
std::string MessageFilePath(int32_t slot);

// The lines of one message as they go into the file. A letter line that a
// reader would take for a marker of the file is written with one blank more
// in front (see EscapeLetterLine), so a letter cannot forge a message block.
std::vector<std::string> MessageLines(const std::string& sendername, int32_t senderslot,
                                      const std::vector<std::string>& letter, bool marriage,
                                      bool alliance, int32_t gold);

// A letter line as written: a marker ("[START]", "[DATA]", "[END]",
// "PLAYERINDEX") with any number of blanks in front gets one blank more.
// Every other line stays as it is.
std::string EscapeLetterLine(std::string_view line);
// The line as the sender typed it: one blank less in front of a marker that
// has blanks in front.
std::string UnescapeLetterLine(std::string_view line);

// Appends the message to the slot's message file in one write, under the DATA
// folder's lock (the lock the player store takes): no reader takes the file
// halfway through it, and a failed write leaves the file as it was. A letter
// still waiting to be delivered goes in first. Throws platform::IoError.
void AppendMessage(int32_t slot, const std::vector<std::string>& lines);

// Sends a letter carrying amount gold from sender to slot as one step: the
// sender's gold leaves the store exactly when the whole letter reaches the
// message file, whatever fails or stops in between. The order: the letter is
// kept whole beside the message files (MAILSEND.PND) with the sender's gold
// before and after; the store is saved with the sender's record from memory,
// less the amount, and the receiver's flag; then the letter is appended and
// its kept copy removed. A copy stopped in between leaves the kept letter,
// and SettlePendingLetter finishes it: delivered when the store holds the
// sender's gold after the sending, dropped otherwise.
// No: nothing was sent and the sender's gold in memory is as it was, when
// the store could not be read or saved (its message is shown). Yes: the
// letter is in the message file and the gold left the store. Later: the gold
// left the store but the letter could not be written, nor the gold given
// back; the letter is kept and delivered by the next operation on the
// message files. Throws platform::IoError, after giving the gold back, when
// the message file cannot be written, and before anything is done when an
// earlier letter cannot be delivered first.
enum class Sent { No, Yes, Later };
Sent SendLetter(int32_t sender, int32_t slot, const std::vector<std::string>& lines,
                int32_t amount);

// Finishes a sending that stopped halfway (see SendLetter), under the DATA
// folder's lock. Every operation on the message files runs it first, and so
// does the game's start, before any player can change his gold. Throws
// platform::IoError when the letter cannot be delivered (it stays kept).
void SettlePendingLetter();

// Takes the slot's message file: reads its lines and deletes it, under the
// DATA folder's lock, so a message appended meanwhile waits in a new file for
// the next reading instead of being deleted unread. Nothing when no file
// waits. Throws platform::IoError when the file cannot be read or deleted
// (the file then stays).
std::optional<std::vector<std::string>> TakeMessages(int32_t slot);

// True when the letter's "FROM:" line names the player of the sender slot it
// carries: the slot is in range and holds a used record of that name. A
// letter that fails this carries nothing (no gold, proposal or alliance).
bool SentBy(std::string_view fromline, int32_t senderslot);
// What the reader is told of such a letter.
inline constexpr const char* kUnknownSenderText =
    "This letter does not come from the player it names, so it carries nothing.";

// True when a message file waits for the slot.
bool MessagesWaiting(int32_t slot);
