#include "formats/worldfiles.h"

#include <cstring>
#include <memory>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

// The existing file that path names whatever its letter case; path itself
// when none does, so the read reports the missing file under its own name.
std::string ForReading(const std::string& path) {
    if (auto found = platform::ResolveExisting(path)) return *found;
    return path;
}

void Read(const std::string& path, void* table, size_t size, platform::ShortRead rule) {
    platform::ReadBlock(ForReading(path), table, size, rule);
}

// Replacing renames a new file over the old one, which the old file's own
// permissions do not stop; a read-only file must still refuse the save, as
// writing into it would. No write permission bit at all counts as read-only
// even for a user whom the system would let write anyway.
void RefuseReadOnly(const std::string& target) {
    if (platform::IsReadOnlyFile(target)) {
        throw platform::IoError(platform::IoError::AccessDenied, target);
    }
}

void Replace(const std::string& path, const void* table, size_t size, bool flush_to_disk) {
    const std::string target = platform::ResolveForWrite(path);
    RefuseReadOnly(target);
    platform::ReplaceFile(target, table, size, flush_to_disk);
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

void LoadPlayerStoreFile(const std::string& path, TPlayerTable& table) {
    auto scratch = std::make_unique<TPlayerTable>();
    Read(path, scratch->Data(), scratch->Bytes(), platform::ShortRead::Fail);
    std::memcpy(table.Data(), scratch->Data(), table.Bytes());
}

void SaveWorldObjectFile(const std::string& path, const TWorldObjectTable& table) {
    Replace(path, table.Data(), table.Bytes());
}

void SaveMapFile(const std::string& path, const TMapRecord& map) {
    Replace(path, &map, sizeof map);
}

void SaveMonsterFile(const std::string& path, const TMonsterTable& table) {
    Replace(path, table.Data(), table.Bytes());
}

void SavePlayerStoreFile(const std::string& path, const TPlayerTable& table, bool flush_to_disk) {
    Replace(path, table.Data(), table.Bytes(), flush_to_disk);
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
