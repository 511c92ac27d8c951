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

std::string MessageFilePath(int32_t slot) {
    return platform::ResolveForWrite(
        platform::JoinPath(GetProgramFolder(), "\\DATA\\" + platform::IntToStr(slot) + ".MSG"));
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
    platform::AppendTextLine(MessageFilePath(slot), block);
}

std::optional<std::vector<std::string>> TakeMessages(int32_t slot) {
    const PlayerStoreLock lock;
    const std::string path = MessageFilePath(slot);
    if (!platform::FileExists(path)) return std::nullopt;
    std::vector<std::string> lines = platform::ReadTextLines(path);
    if (!platform::DeleteFile(path)) {
        throw platform::IoError(platform::IoError::AccessDenied, path);
    }
    return lines;
}

bool MessagesWaiting(int32_t slot) {
    return platform::FileExists(MessageFilePath(slot));
}
