#include "quelbeast/monsterdatabase.h"

#include "formats/defaults.h"
#include "formats/gamefolder.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"

namespace quelbeast {

formats::TMonsterTable monsterdb;
bool monsterfileunread = false;
bool monsterfilerefused = false;

namespace {

// The reason the file could not be read, for the question before replacing it.
std::string unreadreason;

// Nothing at all under the name, or a regular file whose real path lies in
// the game folder. Anything else (a link leading out, a dangling link, a
// folder, a pipe) would have the editor read or replace something that is not
// the game's database.
bool MayUseMonsterFile(const std::string& path) {
    if (platform::NameIsAbsent(path) && !platform::ResolveExisting(path)) return true;
    const auto inside =
        platform::ResolveInside(formats::GetProgramFolder(), formats::kMonsterDatabaseFile);
    return inside && platform::FileExists(*inside);
}

[[noreturn]] void RefuseMonsterFile(const std::string& path) {
    monsterfilerefused = true;
    // What the table holds is not what the file holds.
    monsterfileunread = true;
    throw platform::IoError(platform::IoError::AccessDenied, path,
                            "The monster database " + path +
                                " leads outside the game folder or is not a plain file. The "
                                "editor neither reads nor writes it; nothing will be saved");
}

}  // namespace

std::string MonsterFilePath() {
    return platform::JoinPath(formats::GetProgramFolder(), formats::kMonsterDatabaseFile);
}

void LoadMonsterFile() {
    const std::string path = MonsterFilePath();
    if (!MayUseMonsterFile(path)) RefuseMonsterFile(path);
    // Only a file that is not there at all means a new world.
    if (platform::NameIsAbsent(path) && !platform::ResolveExisting(path)) return;
    try {
        formats::LoadMonsterFile(path, monsterdb);
    } catch (const platform::Error& error) {
        monsterfileunread = true;
        unreadreason = error.what();
        throw;
    }
}

void SaveMonsterFile() {
    const std::string path = MonsterFilePath();
    // Checked again at every write: the name may have been changed since the
    // start.
    if (monsterfilerefused || !MayUseMonsterFile(path)) RefuseMonsterFile(path);
    formats::SaveMonsterFile(path, monsterdb);
    // The file now holds exactly the table.
    monsterfileunread = false;
}

void ResetMonsters() {
    for (formats::TMonster& m : monsterdb) formats::ResetMonster(m);
}

int32_t FindMonster(const std::string& name) {
    const std::string wanted = platform::UpperCase(name);
    for (int32_t slot = formats::TMonsterTable::high; slot >= formats::TMonsterTable::low; --slot) {
        if (platform::UpperCase(monsterdb[slot].monstername.View()) == wanted) return slot;
    }
    return -1;
}

int32_t FindFreeMonsterSlot() {
    for (int32_t slot = formats::TMonsterTable::high; slot >= formats::TMonsterTable::low; --slot) {
        if (monsterdb[slot].monstername.Empty()) return slot;
    }
    return -1;
}

bool MayReplaceMonsterFile() {
    const std::string path = MonsterFilePath();
    // No question whose Yes could not be carried out.
    if (monsterfilerefused) RefuseMonsterFile(path);
    if (!monsterfileunread) return true;
    if (platform::AskYesNo("The monster database " + platform::ShownPath(path) +
                               " could not be read when the editor started (" + unreadreason +
                               "), so the monsters here are not the ones it holds.\n\n"
                               "Replace it with the monsters of this editor?",
                           "Confirm")) {
        return true;
    }
    platform::ShowMessage("The monster database " + platform::ShownPath(path) +
                          " was kept as it was; nothing was written or changed.");
    return false;
}

}  // namespace quelbeast
