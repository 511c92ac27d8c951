#include "quelplay/mailfile.h"

#include <algorithm>
#include <array>
#include <limits>

#include "formats/datafolder.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/faultinjection.h"
#include "platform/files/files.h"
#include "platform/files/sharedwrite.h"
#include "platform/files/wholeappend.h"
#include "quelplay/mailfolder.h"
#include "quelplay/pendingletter.h"
#include "quelplay/playerstore.h"
#include "quelplay/readingnote.h"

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

}  // namespace

std::string MessageFilePath(int32_t slot) {
    return SharedPath(formats::MessageFileName(slot));
}

bool SentBy(std::string_view fromline, int32_t senderslot) {
    if (!formats::TPlayerTable::InRange(senderslot)) return false;
    const formats::TPlayerRecord& sender = players[senderslot];
    if (sender.name == formats::kFreeSlotName) return false;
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
        waiting_ = false;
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
    // The reading is over: a file a sender makes from now on is a new one,
    // which the distances of this reading say nothing of, and waits for the
    // next reading.
    waiting_ = false;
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
    const std::optional<std::string> path = GameFilePath(formats::MessageFileName(slot));
    return !path || platform::FileExists(*path);
}
