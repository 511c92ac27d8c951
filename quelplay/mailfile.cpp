#include "quelplay/mailfile.h"

#include <array>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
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
    if (!TPlayerTable::InRange(senderslot)) return false;
    const TPlayerRecord& sender = players[senderslot];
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
    // One block: AppendTextLine writes its text and the final line end in one
    // write, so the lines go in joined by their own line ends.
    std::string block;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) block += "\r\n";
        block += lines[i];
    }
    const PlayerStoreLock lock;
    platform::AppendTextLine(MessageFilePath(slot), block, GetProgramFolder());
}

std::optional<std::vector<std::string>> TakeMessages(int32_t slot) {
    const PlayerStoreLock lock;
    const std::optional<std::string> path = MessageFileToRead(slot);
    if (!path) return std::nullopt;
    std::vector<std::string> lines = platform::ReadTextLines(*path);
    if (!platform::DeleteFile(*path)) {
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
