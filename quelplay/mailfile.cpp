#include "quelplay/mailfile.h"

#include <array>
#include <charconv>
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

std::string PendingLetterPath() {
    return platform::ResolveForWrite(
        platform::JoinPath(GetProgramFolder(), "\\DATA\\MAILSEND.PND"));
}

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
// one step, so a kill never leaves half of one).
std::optional<PendingLetter> ReadPendingLetter(const std::string& path) {
    const std::vector<std::string> lines = platform::ReadTextLines(path, GetProgramFolder());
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
bool GoldLeftTheStore(const PendingLetter& letter) {
    if (letter.before == letter.after) return true;  // no gold: deliver
    // Read only inside the game folder, as the store's own reads are.
    const std::optional<std::string> store = GameFilePath("DATA\\crunch.dat");
    if (!store) throw platform::IoError(platform::IoError::AccessDenied, PlayerStorePath());
    auto stored = std::make_unique<formats::TPlayerTable>();
    LoadPlayerStoreFile(*store, *stored, GetProgramFolder());
    return (*stored)[letter.sender].goldinhand == letter.after;
}

// True when the kept letter is this one: another copy may have delivered it
// meanwhile, and kept a letter of its own since.
bool StillPending(const PendingLetter& letter) {
    const std::string path = PendingLetterPath();
    return platform::FileExists(path) && ReadPendingLetter(path) == letter;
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
    platform::AppendWhole(MessageFilePath(slot), Block(lines), platform::kWholeFile,
                          GetProgramFolder());
}

void SettlePendingLetter() {
    // Looked for before the lock is taken: nearly always there is none.
    if (!platform::FileExists(PendingLetterPath())) return;
    const PlayerStoreLock lock;
    const std::string path = PendingLetterPath();
    if (!platform::FileExists(path)) return;
    const std::optional<PendingLetter> letter = ReadPendingLetter(path);
    if (letter && GoldLeftTheStore(*letter)) {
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

std::optional<std::vector<std::string>> TakeMessages(int32_t slot) {
    const PlayerStoreLock lock;
    SettlePendingLetter();
    const std::optional<std::string> path = MessageFileToRead(slot);
    if (!path) return std::nullopt;
    std::vector<std::string> lines = platform::ReadTextLines(*path, GetProgramFolder());
    if (!platform::RemoveSharedFile(*path, GetProgramFolder())) {
        throw platform::IoError(platform::IoError::AccessDenied, *path);
    }
    return lines;
}

bool MessagesWaiting(int32_t slot) {
    // A file leading out of the folder waits too: reading it says why it is
    // refused.
    const std::optional<std::string> path = GameFilePath(MessageFileName(slot));
    return !path || platform::FileExists(*path);
}
