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
// halfway through it. Throws platform::IoError.
void AppendMessage(int32_t slot, const std::vector<std::string>& lines);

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
