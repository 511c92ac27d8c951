#include "quelplay/mailfolder.h"

#include <memory>

#include "formats/datafolder.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "quelplay/playerstore.h"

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

// Whether the store file holds the sender's gold after the sending. Read from
// the file into a table of its own: the table in memory may hold this
// copy's player's changes not yet saved.
int32_t StoredGold(int32_t slot) {
    // Read only inside the game folder, as the store's own reads are.
    const std::optional<std::string> store = GameFilePath(formats::kPlayerStoreFile);
    if (!store) throw platform::IoError(platform::IoError::AccessDenied, PlayerStorePath());
    auto stored = std::make_unique<formats::TPlayerTable>();
    LoadPlayerStoreFile(*store, *stored, GetProgramFolder());
    return (*stored)[slot].goldinhand;
}

// The slot's message file for reading, inside the game folder; nothing when
// no file waits. One that leads out of the folder is refused: another account
// could have linked it to a file only this one may read.
std::optional<std::string> MessageFileToRead(int32_t slot) {
    const std::optional<std::string> path = GameFilePath(formats::MessageFileName(slot));
    if (!path) {
        const std::string shown = SharedPath(formats::MessageFileName(slot));
        throw platform::IoError(
            platform::IoError::AccessDenied, shown,
            "The message file " + shown + " leads outside the game folder; it was not read");
    }
    if (!platform::FileExists(*path)) return std::nullopt;
    return path;
}

int64_t FileLength(const std::string& path) {
    const platform::ChangeStamp file = platform::FileChangeStamp(path);
    return file.exists ? file.size : 0;
}
