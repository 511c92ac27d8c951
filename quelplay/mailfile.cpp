#include "quelplay/mailfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <memory>

#include "formats/worldfiles.h"
#include "platform/errors.h"
#include "platform/faultinjection.h"
#include "platform/files.h"
#include "platform/sharedwrite.h"
#include "platform/text.h"
#include "platform/wholeappend.h"
#include "quelplay/playerstore.h"

namespace {

constexpr std::array<std::string_view, 4> kMarkers = {"[START]", "[DATA]", "[END]", "PLAYERINDEX"};

// Number of blanks in front of a marker, or -1 when line is no marker
// behind blanks.
int BlanksBeforeMarker(std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return -1;
    const std::string_view rest = line.substr(first);
    for (std::string_view marker : kMarkers) {
        if (rest == marker) return static_cast<int>(first);
    }
    return -1;
}

// The lines of a message joined as they go into the file, each ended by
// CR LF.
std::string Block(const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& line : lines) {
        block += line;
        block += "\r\n";
    }
    return block;
}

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
constexpr size_t kPendingHead = 5;

constexpr const char* kPendingLetterName = "DATA\\MAILSEND.PND";

std::string SharedPath(const std::string& name) {
    return platform::ResolveForWrite(platform::JoinPath(GetProgramFolder(), name));
}

// A file of the DATA folder read as its lines, inside the game folder only:
// one that leads out of it is refused, since another account could have
// linked it to a file only this one may read. Nothing when it is missing.
// Past max_bytes nothing more is read and toolong is set: none of ours is
// ever that long.
std::optional<std::vector<std::string>> ReadSharedLines(const std::string& name, size_t max_bytes,
                                                        bool& toolong) {
    toolong = false;
    const std::optional<std::string> path = GameFilePath(name);
    if (!path) {
        const std::string shown = SharedPath(name);
        throw platform::IoError(platform::IoError::AccessDenied, shown,
                                shown + " leads outside the game folder; it was not read");
    }
    if (!platform::FileExists(*path)) return std::nullopt;
    if (platform::FileChangeStamp(*path).size > static_cast<int64_t>(max_bytes)) {
        toolong = true;
        return std::vector<std::string>();
    }
    platform::TextReader file;
    file.Open(*path, GetProgramFolder());
    std::vector<std::string> lines;
    std::string line;
    bool cut = false;
    size_t bytes = 0;
    while (file.ReadLineCut(line, max_bytes, cut)) {
        bytes += line.size() + 2;
        if (cut || bytes > max_bytes) {
            toolong = true;
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string PendingLetterPath() {
    return SharedPath(kPendingLetterName);
}

// The five numbers in front of a kept letter's lines.
constexpr size_t kPendingHeadBytes = kPendingHead * 24;

void KeepPendingLetter(const PendingLetter& letter) {
    std::vector<std::string> lines = {
        platform::IntToStr(letter.slot), platform::IntToStr(letter.sender),
        platform::IntToStr(letter.before), platform::IntToStr(letter.after),
        std::to_string(letter.length)};
    lines.insert(lines.end(), letter.lines.begin(), letter.lines.end());
    const std::string text = Block(lines);
    // On the disk before the store says the gold has left.
    platform::ReplaceFile(PendingLetterPath(), text.data(), text.size(), true, GetProgramFolder());
}

// Nothing when the kept file is no letter of this game (it was written in
// one step, so a kill never leaves half of one). One longer than any letter
// a player writes is removed and refused with a message naming it.
std::optional<PendingLetter> ReadPendingLetter() {
    bool toolong = false;
    const std::optional<std::vector<std::string>> read =
        ReadSharedLines(kPendingLetterName, kPendingHeadBytes + kMaxMessageBytes, toolong);
    if (!read) return std::nullopt;
    if (toolong) {
        const std::string path = PendingLetterPath();
        platform::RemoveSharedFile(path, GetProgramFolder());
        throw platform::IoError(platform::IoError::Other, path,
                                "The kept letter " + path +
                                    " is longer than any letter a player writes; it was removed");
    }
    const std::vector<std::string>& lines = *read;
    if (lines.size() < kPendingHead) return std::nullopt;
    PendingLetter letter;
    int32_t* fields[kPendingHead - 1] = {&letter.slot, &letter.sender, &letter.before,
                                         &letter.after};
    for (size_t i = 0; i < kPendingHead - 1; ++i) {
        if (!platform::TryStrToInt(lines[i], *fields[i])) return std::nullopt;
    }
    const std::string& length = lines[kPendingHead - 1];
    const auto [end, error] =
        std::from_chars(length.data(), length.data() + length.size(), letter.length);
    if (error != std::errc() || end != length.data() + length.size()) return std::nullopt;
    if (!formats::TPlayerTable::InRange(letter.slot) ||
        !formats::TPlayerTable::InRange(letter.sender) || letter.length < 0) {
        return std::nullopt;
    }
    letter.lines.assign(lines.begin() + kPendingHead, lines.end());
    return letter;
}

// Whether the store file holds the sender's gold after the sending. Read from
// the file into a table of its own: the table in memory may hold this
// copy's player's changes not yet saved.
int32_t StoredGold(int32_t slot) {
    // Read only inside the game folder, as the store's own reads are.
    const std::optional<std::string> store = GameFilePath("DATA\\crunch.dat");
    if (!store) throw platform::IoError(platform::IoError::AccessDenied, PlayerStorePath());
    auto stored = std::make_unique<formats::TPlayerTable>();
    LoadPlayerStoreFile(*store, *stored, GetProgramFolder());
    return (*stored)[slot].goldinhand;
}

bool GoldLeftTheStore(const PendingLetter& letter) {
    if (letter.before == letter.after) return true;  // no gold: deliver
    return StoredGold(letter.sender) == letter.after;
}

// True when the kept letter is this one: another copy may have delivered it
// meanwhile, and kept a letter of its own since.
bool StillPending(const PendingLetter& letter) {
    return ReadPendingLetter() == letter;
}

void RemovePendingLetter() {
    const std::string path = PendingLetterPath();
    if (platform::FileExists(path) && !platform::RemoveSharedFile(path, GetProgramFolder())) {
        throw platform::IoError(platform::IoError::AccessDenied, path);
    }
}

}  // namespace

namespace {

std::string MessageFileName(int32_t slot) {
    return "DATA\\" + platform::IntToStr(slot) + ".MSG";
}

// The slot's message file for reading, inside the game folder; nothing when
// no file waits. One that leads out of the folder is refused: another account
// could have linked it to a file only this one may read.
std::optional<std::string> MessageFileToRead(int32_t slot) {
    const std::optional<std::string> path = GameFilePath(MessageFileName(slot));
    if (!path) {
        const std::string shown = MessageFilePath(slot);
        throw platform::IoError(
            platform::IoError::AccessDenied, shown,
            "The message file " + shown + " leads outside the game folder; it was not read");
    }
    if (!platform::FileExists(*path)) return std::nullopt;
    return path;
}

// Where a reading of a slot's message file stands: the messages before done
// were read and closed; while a message's gold is being given, paid_end is
// where that message ends and the reader's gold goes from before to after.
struct ReadingNote {
    int64_t done = 0;
    int64_t paid_end = 0;
    int32_t before = 0;
    int32_t after = 0;
};
constexpr size_t kReadingNoteBytes = 4 * 24;

std::string ReadingNoteName(int32_t slot) {
    return "DATA\\" + platform::IntToStr(slot) + ".READ";
}

bool ToInt64(const std::string& text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Nothing when there is no note or it is none of ours.
std::optional<ReadingNote> ReadReadingNote(int32_t slot) {
    bool toolong = false;
    const std::optional<std::vector<std::string>> lines =
        ReadSharedLines(ReadingNoteName(slot), kReadingNoteBytes, toolong);
    if (!lines || toolong || lines->size() != 4) return std::nullopt;
    ReadingNote note;
    if (!ToInt64((*lines)[0], note.done) || !ToInt64((*lines)[1], note.paid_end) ||
        !platform::TryStrToInt((*lines)[2], note.before) ||
        !platform::TryStrToInt((*lines)[3], note.after) || note.done < 0 ||
        note.paid_end < note.done) {
        return std::nullopt;
    }
    return note;
}

void KeepReadingNote(int32_t slot, const ReadingNote& note) {
    const std::string text =
        Block({std::to_string(note.done), std::to_string(note.paid_end),
               platform::IntToStr(note.before), platform::IntToStr(note.after)});
    platform::ReplaceFile(SharedPath(ReadingNoteName(slot)), text.data(), text.size(), true,
                          GetProgramFolder());
}

void RemoveReadingNote(int32_t slot) {
    const std::string path = SharedPath(ReadingNoteName(slot));
    if (platform::FileExists(path) && !platform::RemoveSharedFile(path, GetProgramFolder())) {
        throw platform::IoError(platform::IoError::AccessDenied, path);
    }
}

int64_t FileLength(const std::string& path) {
    const platform::ChangeStamp file = platform::FileChangeStamp(path);
    return file.exists ? file.size : 0;
}

// Finishes what a stopped reading of the slot left, under the lock; returns
// where the messages not yet read begin. A message whose gold the store
// holds was shown and paid: it counts as read. A note outlives its message
// file only when a stop came between the removal of the two; it goes before
// anything is appended to a new file.
int64_t SettleReading(int32_t slot) {
    const std::string path = SharedPath(ReadingNoteName(slot));
    if (!platform::FileExists(path)) return 0;
    std::optional<ReadingNote> note = ReadReadingNote(slot);
    const std::optional<std::string> box = MessageFileToRead(slot);
    if (!note || !box || FileLength(*box) < note->paid_end) {
        RemoveReadingNote(slot);
        return 0;
    }
    if (note->paid_end != note->done) {
        if (StoredGold(slot) == note->after) note->done = note->paid_end;
        note->paid_end = note->done;
        note->before = note->after = 0;
        KeepReadingNote(slot, *note);
    }
    return note->done;
}

}  // namespace

std::string MessageFilePath(int32_t slot) {
    return platform::ResolveForWrite(platform::JoinPath(GetProgramFolder(), MessageFileName(slot)));
}

bool SentBy(std::string_view fromline, int32_t senderslot) {
    if (!formats::TPlayerTable::InRange(senderslot)) return false;
    const formats::TPlayerRecord& sender = players[senderslot];
    if (sender.name == kFreeSlotName) return false;
    return fromline == "FROM: " + sender.name.Get();
}

bool LetterFits(const std::vector<std::string>& letter) {
    size_t length = letter.empty() ? 0 : letter.size() - 1;  // the line breaks
    for (const std::string& line : letter) length += line.size();
    return length <= kMaxLetterText;
}

std::string EscapeLetterLine(std::string_view line) {
    if (BlanksBeforeMarker(line) < 0) return std::string(line);
    return " " + std::string(line);
}

std::string UnescapeLetterLine(std::string_view line) {
    if (BlanksBeforeMarker(line) < 1) return std::string(line);
    return std::string(line.substr(1));
}

std::vector<std::string> MessageLines(const std::string& sendername, int32_t senderslot,
                                      const std::vector<std::string>& letter, bool marriage,
                                      bool alliance, int32_t gold) {
    std::vector<std::string> lines;
    lines.reserve(letter.size() + 14);
    lines.push_back("[START]");
    lines.push_back("FROM: " + sendername);
    for (const std::string& line : letter) lines.push_back(EscapeLetterLine(line));
    lines.push_back("[DATA]");
    lines.push_back("PLAYERINDEX");
    lines.push_back(platform::IntToStr(senderslot));
    lines.push_back("MARRAGE");
    lines.push_back(marriage ? "TRUE" : "FALSE");
    lines.push_back("ALLIANCE");
    lines.push_back(alliance ? "TRUE" : "FALSE");
    lines.push_back("SENDGOLD");
    lines.push_back(platform::IntToStr(gold));
    lines.push_back("ITEM");
    lines.push_back("-1");
    lines.push_back("[END]");
    return lines;
}

void AppendMessage(int32_t slot, const std::vector<std::string>& lines) {
    const PlayerStoreLock lock;
    SettlePendingLetter();
    SettleReading(slot);
    platform::AppendWhole(MessageFilePath(slot), Block(lines), platform::kWholeFile,
                          GetProgramFolder());
}

void SettlePendingLetter() {
    // Looked for before the lock is taken: nearly always there is none.
    if (!platform::FileExists(PendingLetterPath())) return;
    const PlayerStoreLock lock;
    const std::string path = PendingLetterPath();
    if (!platform::FileExists(path)) return;
    const std::optional<PendingLetter> letter = ReadPendingLetter();
    if (letter && GoldLeftTheStore(*letter)) {
        SettleReading(letter->slot);
        // Whatever a stopped append left past the old end goes first, so the
        // letter is in the file exactly once.
        platform::AppendWhole(MessageFilePath(letter->slot), Block(letter->lines), letter->length,
                              GetProgramFolder());
        platform::FaultPoint("mail.delivered");
    }
    RemovePendingLetter();
}

Sent SendLetter(int32_t sender, int32_t slot, const std::vector<std::string>& lines,
                int32_t amount) {
    // The sender's record is stored first, so the store's gold before the
    // sending is the gold in memory and the two cases of a stopped sending
    // cannot be taken for each other.
    if (!SavePlayer(sender)) return Sent::No;
    const int32_t before = players[sender].goldinhand;
    PendingLetter letter{slot, sender, before, before - amount, 0, lines};
    bool kept = false;
    const bool saved = SavePlayerWith(sender, [&] {
        SettlePendingLetter();
        const platform::ChangeStamp file = platform::FileChangeStamp(MessageFilePath(slot));
        letter.length = file.exists ? file.size : 0;
        KeepPendingLetter(letter);
        kept = true;
        platform::FaultPoint("mail.kept");
        players[sender].goldinhand = letter.after;
        players[slot].messages = 1;
    });
    if (!saved) {
        players[sender].goldinhand = before;
        // The store never said the gold had left: the kept letter is dropped.
        if (kept) {
            const PlayerStoreLock lock;
            if (StillPending(letter)) RemovePendingLetter();
        }
        return Sent::No;
    }
    platform::FaultPoint("mail.saved");
    try {
        SettlePendingLetter();
    } catch (const platform::IoError&) {
        // The letter could not be written: whatever of it reached the message
        // file goes, the gold goes back to the sender, and only then is the
        // kept letter dropped. Unless another copy has delivered it meanwhile.
        bool ours = false;
        const bool refunded = SavePlayerWith(sender, [&] {
            ours = StillPending(letter);
            if (!ours) return;
            platform::CutFile(MessageFilePath(slot), letter.length, GetProgramFolder());
            players[sender].goldinhand = before;
        });
        if (!ours) return Sent::Yes;
        if (!refunded) {
            players[sender].goldinhand = letter.after;
            return Sent::Later;
        }
        const PlayerStoreLock lock;
        if (StillPending(letter)) RemovePendingLetter();
        throw;
    }
    return Sent::Yes;
}

MailReading::MailReading(int32_t slot) : slot_(slot) {
    const PlayerStoreLock lock;
    SettlePendingLetter();
    done_ = next_ = SettleReading(slot);
    const std::optional<std::string> box = MessageFileToRead(slot);
    waiting_ = box.has_value();
    if (box) end_ = FileLength(*box);
}

std::string MailReading::Path() const {
    return MessageFilePath(slot_);
}

namespace {

bool IsMarker(const std::string& line, bool cut, std::string_view marker) {
    return !cut && line == marker;
}

}  // namespace

std::optional<MessageInFile> MailReading::Next() {
    if (!waiting_) return std::nullopt;
    const PlayerStoreLock lock;
    const std::optional<std::string> box = MessageFileToRead(slot_);
    if (!box) return std::nullopt;
    if (done_ >= end_) {
        // Nothing left of what waited (an empty file, or the last message
        // read before a stop): the file goes unless more came meanwhile.
        if (FileLength(*box) <= done_) RemoveRead(*box);
        return std::nullopt;
    }
    platform::TextReader file;
    file.Open(*box, GetProgramFolder());
    file.Seek(static_cast<uint64_t>(done_));
    MessageInFile message;
    std::string line;
    bool cut = false;
    // Lines before a "[START]" or "[END]" mean nothing to the reader: passed
    // over without being held, up to the messages that waited at the start.
    // More of them than a message can hold are no message: told.
    for (;;) {
        if (static_cast<int64_t>(file.Offset()) >= end_ ||
            !file.ReadLineCut(line, kMaxMessageBytes, cut)) {
            next_ = static_cast<int64_t>(file.Offset());
            return message;
        }
        if (IsMarker(line, cut, "[START]") || IsMarker(line, cut, "[END]")) break;
        if (cut || file.Offset() - static_cast<uint64_t>(done_) > kMaxMessageBytes) {
            message.toolong = true;
            break;
        }
    }
    size_t bytes = line.size() + 2;
    if (!message.toolong) message.lines.push_back(line);
    if (!message.toolong && line == "[START]") {
        while (file.ReadLineCut(line, kMaxMessageBytes, cut)) {
            bytes += line.size() + 2;
            if (cut || bytes > kMaxMessageBytes) {
                message.toolong = true;
                break;
            }
            message.lines.push_back(line);
            if (line == "[END]") break;
        }
    }
    if (message.toolong) {
        // Passed over up to its "[END]", or up to a "[START]" of a message
        // that comes after it.
        message.lines.clear();
        message.lines.shrink_to_fit();
        for (;;) {
            const uint64_t at = file.Offset();
            if (!file.ReadLineCut(line, 7, cut)) break;
            if (IsMarker(line, cut, "[END]")) break;
            if (IsMarker(line, cut, "[START]")) {
                file.Seek(at);
                break;
            }
        }
        next_ = static_cast<int64_t>(file.Offset());
        return message;
    }
    next_ = static_cast<int64_t>(file.Offset());
    if (file.ReadLineCut(line, kMaxMessageBytes, cut) && !cut) message.next = line;
    return message;
}

bool MailReading::Pay(int32_t gold) {
    formats::TPlayerRecord& reader = players[slot_];
    // The store holds the gold in memory first, so the note's gold before
    // the payment cannot be taken for the gold after it.
    if (!SavePlayer(slot_)) return false;
    const int32_t before = reader.goldinhand;
    // Held within the 32-bit range rather than wrapping round to a debt.
    const int32_t after = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t(before) + gold, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()));
    if (after == before) return true;
    const bool saved = SavePlayerWith(slot_, [&] {
        KeepReadingNote(slot_, {done_, next_, before, after});
        platform::FaultPoint("mail.noted");
        reader.goldinhand = after;
    });
    if (!saved) {
        reader.goldinhand = before;
        return false;
    }
    platform::FaultPoint("mail.paid");
    return true;
}

void MailReading::Done() {
    const PlayerStoreLock lock;
    done_ = next_;
    const std::optional<std::string> box = MessageFileToRead(slot_);
    if (box && FileLength(*box) > done_) {
        KeepReadingNote(slot_, {done_, done_, 0, 0});
        platform::FaultPoint("mail.read");
        return;
    }
    if (box) {
        RemoveRead(*box);
    } else {
        RemoveReadingNote(slot_);
    }
    end_ = done_;
}

void MailReading::RemoveRead(const std::string& box) {
    // The file goes first, then its note (see SettleReading).
    if (!platform::RemoveSharedFile(box, GetProgramFolder()))
        throw platform::IoError(platform::IoError::AccessDenied, box);
    platform::FaultPoint("mail.removed");
    RemoveReadingNote(slot_);
}

bool MessagesWaiting(int32_t slot) {
    // A file leading out of the folder waits too: reading it says why it is
    // refused.
    const std::optional<std::string> path = GameFilePath(MessageFileName(slot));
    return !path || platform::FileExists(*path);
}
