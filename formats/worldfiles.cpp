#include "formats/worldfiles.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"

namespace formats {

namespace {

// The read finds the file in whatever letter case it has, and reports a
// missing one under its own name.
void Read(const std::string& path, void* table, size_t size, platform::ShortRead rule) {
    platform::ReadBlock(path, table, size, rule);
}

// Replacing renames a new file over the old one, which needs the folder's
// permission only. A file whose owner took every write permission away is
// read-only and refuses the save, as writing into it would. A file this
// account merely may not write (another account's, in a folder both may
// write) is replaced: the folder is shared, and the saves of every account
// that may write it must work.
void RefuseReadOnly(const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (ec || !fs::is_regular_file(status)) return;
    const fs::perms write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & write) == fs::perms::none) {
        throw platform::IoError(platform::IoError::AccessDenied, target);
    }
}

void Replace(const std::string& path, const void* table, size_t size, bool flush_to_disk,
             std::string_view folder = {}) {
    const std::string target = platform::ResolveForWrite(path);
    RefuseReadOnly(target);
    platform::ReplaceFile(target, table, size, flush_to_disk, folder);
}

// Editors save rarely and a lost world is costly: always flushed.
void Replace(const std::string& path, const void* table, size_t size) {
    Replace(path, table, size, true);
}

}  // namespace

void LoadWorldObjectFile(const std::string& path, TWorldObjectTable& table) {
    Read(path, table.Data(), table.Bytes(), platform::ShortRead::Fill);
}

void LoadMapFile(const std::string& path, TMapRecord& map) {
    Read(path, &map, sizeof map, platform::ShortRead::Fill);
}

void LoadMonsterFile(const std::string& path, TMonsterTable& table) {
    Read(path, table.Data(), table.Bytes(), platform::ShortRead::Fail);
}

void LoadPlayerStoreFile(const std::string& path, TPlayerTable& table, std::string_view folder,
                         platform::ChangeStamp* stamp) {
    auto scratch = std::make_unique<TPlayerTable>();
    platform::ChangeStamp read;
    platform::ReadBlock(path, scratch->Data(), scratch->Bytes(), platform::ShortRead::Fail, folder,
                        stamp ? &read : nullptr);
    if (stamp) *stamp = read;
    std::memcpy(table.Data(), scratch->Data(), table.Bytes());
}

void SaveWorldObjectFile(const std::string& path, const TWorldObjectTable& table) {
    Replace(path, table.Data(), table.Bytes());
}

void SaveMapFile(const std::string& path, const TMapRecord& map) {
    Replace(path, &map, sizeof map);
}

void SaveMonsterFile(const std::string& path, const TMonsterTable& table, std::string_view folder) {
    Replace(path, table.Data(), table.Bytes(), true, folder);
}

void SavePlayerStoreFile(const std::string& path, const TPlayerTable& table, bool flush_to_disk,
                         std::string_view folder) {
    Replace(path, table.Data(), table.Bytes(), flush_to_disk, folder);
}

int32_t FindWorldObject(const TWorldObjectTable& table, std::string_view name) {
    const std::string wanted = platform::UpperCase(name);
    for (int i = TWorldObjectTable::low; i <= TWorldObjectTable::high; ++i) {
        const std::string_view candidate = table[i].objectname.View();
        if (candidate.size() == wanted.size() && platform::UpperCase(candidate) == wanted) {
            return i;
        }
    }
    return -1;
}

}  // namespace formats
