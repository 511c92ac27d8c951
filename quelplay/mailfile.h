// The message file of a player slot, DATA\<slot>.MSG: plain text that senders
// append whole messages to and the slot's owner takes and reads. One message:
//   [START] / FROM: <sender> / the letter lines / [DATA] / PLAYERINDEX /
//   <sender slot> / MARRAGE / TRUE|FALSE / ALLIANCE / TRUE|FALSE / SENDGOLD /
//   <amount> / ITEM / -1 / [END]
#pragma once

#include <cstddef>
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

// The longest letter text a writer sends, in characters with its line breaks:
// what a Windows edit box holds unless told otherwise.
inline constexpr size_t kMaxLetterText = 32767;
// True when the letter's lines, joined by line breaks, fit in it.
bool LetterFits(const std::vector<std::string>& letter);
// The most bytes one message takes in the file: the longest letter with each
// line break written as CR LF and each marker line one blank longer, and the
// message's other lines. A reader holds no more of a file than this at once.
inline constexpr size_t kMaxMessageBytes = 3 * kMaxLetterText + 256;

// One message of a message file as read: its lines from its "[START]" (or a
// lone "[END]") to its "[END]", or to the end of the file when it was cut off;
// none when only other lines were left.
struct MessageInFile {
    std::vector<std::string> lines;
    // The line after its "[END]", which a message cut off before its "[DATA]"
    // shows as a letter line.
    std::optional<std::string> next;
    // Longer than any message a player writes: passed over, its lines not held.
    bool toolong = false;
};

// A reading of the slot's message file, one message at a time, that no stop
// can make lose a message or pay one twice. Each message stays in the file
// until it was shown and closed; the gold it gives is saved together with a
// note (DATA\<slot>.READ) of where the messages read end, so a reading
// stopped at any point goes on at the first message not yet read and closed,
// and one that was paid but not closed is not shown again. The file goes once
// its last message was read. Every step on the file runs under the DATA
// folder's lock that senders append under; a message appended meanwhile waits
// for the next reading. Throws platform::IoError when the file or its note
// cannot be read or written (the messages not yet read and closed stay).
class MailReading {
public:
    // Finishes what a stopped reading of the slot left and notes which
    // messages wait now.
    explicit MailReading(int32_t slot);
    // True when a message file waits.
    bool Waiting() const { return waiting_; }
    // The next message of those that waited; nothing past the last.
    std::optional<MessageInFile> Next();
    // Gives the reader the gold of the message last read, in memory and in
    // the store. False when the store could not be read or saved (its
    // message is shown): nothing was given, and the message stays to be read
    // again.
    bool Pay(int32_t gold);
    // The message last read was shown and closed: it leaves the file, and
    // the file goes when it was the last.
    void Done();
    // The message file's path as the reader is told it.
    std::string Path() const;

private:
    // Removes the message file, every message of it read, and then its note.
    void RemoveRead(const std::string& box);

    int32_t slot_;
    bool waiting_ = false;
    int64_t done_ = 0;  // where the messages not yet read and closed begin
    int64_t next_ = 0;  // where the message after the one last read begins
    int64_t end_ = 0;   // where the messages that waited at the start end
};

// True when the letter's "FROM:" line names the player of the sender slot it
// carries: the slot is in range and holds a used record of that name. A
// letter that fails this carries nothing (no gold, proposal or alliance).
bool SentBy(std::string_view fromline, int32_t senderslot);
// What the reader is told of such a letter.
inline constexpr const char* kUnknownSenderText =
    "This letter does not come from the player it names, so it carries nothing.";

// True when a message file waits for the slot.
bool MessagesWaiting(int32_t slot);
