#include "formats/gamefolder.h"

#include <utility>

#include "platform/files.h"

namespace formats {

std::string GetProgramFolder() {
    return platform::ProgramFolder();
}

std::optional<std::string> StoredNameInside(std::string_view folder, std::string_view stored) {
    return platform::ResolveInside(folder, platform::WithoutLeadingSeparators(stored));
}

std::optional<std::string> RelativeToFolder(std::string_view folder, std::string_view path) {
    std::string prefix = platform::JoinPath(folder, "");
    const std::string given = platform::ToNativeSeparators(path);
    if (given.size() <= prefix.size() || given.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::string rest = given.substr(prefix.size());
    if (!platform::StaysInside(rest)) return std::nullopt;
    for (char& c : rest) {
        if (c == '/') c = '\\';
    }
    return "\\" + rest;
}

const std::optional<std::string>& ObjectPictures::PathOf(std::string_view picturefile) {
    auto it = paths_.find(std::string(picturefile));
    if (it == paths_.end()) {
        it = paths_.emplace(std::string(picturefile), StoredNameInside(folder_, picturefile)).first;
    }
    return it->second;
}

}  // namespace formats
