#include "formats/gamefolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <utility>

#include "platform/files.h"
#include "platform/text.h"

namespace formats {

std::string GetProgramFolder() {
    return platform::ProgramFolder();
}

std::optional<std::string> StoredNameInside(std::string_view folder, std::string_view stored,
                                            bool* regularfile, platform::FoldersSeen* seen) {
    return platform::ResolveInside(folder, platform::WithoutLeadingSeparators(stored), regularfile,
                                   seen);
}

namespace {

// The stored form of path when its text begins with folder.
std::optional<std::string> RelativeByText(std::string_view folder, std::string_view path) {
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

// The path with every link followed; empty when nothing exists there.
std::string RealPathOf(std::string_view path) {
    const QString real =
        QFileInfo(QFile::decodeName(QByteArray(path.data(), qsizetype(path.size()))))
            .canonicalFilePath();
    return real.isEmpty() ? std::string() : QFile::encodeName(real).toStdString();
}

}  // namespace

std::optional<std::string> RelativeToFolder(std::string_view folder, std::string_view path) {
    const std::string real_folder = RealPathOf(folder);
    const std::string real_path = RealPathOf(platform::ToNativeSeparators(path));
    const bool exists = !real_folder.empty() && !real_path.empty();
    // Where the path lies counts, not how it is spelled: a folder reached
    // through a link is still the folder, and a link leading out is not in it.
    if (exists && !RelativeByText(real_folder, real_path)) return std::nullopt;
    if (auto stored = RelativeByText(folder, path)) return stored;
    if (exists) return RelativeByText(real_folder, real_path);
    return std::nullopt;
}

std::string UnstorableNameMessage(std::string_view path) {
    return "The name " + platform::ShownPath(path) +
           " holds letters that the world's files cannot store (shown here as \"?\"); they "
           "keep the letters of Windows-1252 only. Nothing was stored: rename the file and "
           "choose it again.";
}

const ObjectPictures::Found& ObjectPictures::Find(std::string_view picturefile) {
    auto it = paths_.find(std::string(picturefile));
    if (it == paths_.end()) {
        Found found;
        found.path = StoredNameInside(folder_, picturefile, &found.file, &seen_);
        it = paths_.emplace(std::string(picturefile), std::move(found)).first;
    }
    return it->second;
}

}  // namespace formats
