// The monster editor's table: the monster database in memory and its file,
// always mondb.dat in the editor's own folder, with the rules for reading,
// finding and replacing it. No windows here; the window calls these.
#pragma once

#include <cstdint>
#include <string>

#include "formats/tables.h"

namespace quelbeast {

// The whole database in memory; all zero at start (every slot free).
extern formats::TMonsterTable monsterdb;  // [1..1000]

// True while mondb.dat exists but could not be read whole when the editor
// started: the table then does not hold what the file holds, and the file is
// written over only when the author agrees.
extern bool monsterfileunread;

// True once mondb.dat was found to lead outside the game folder (a link) or
// to be something other than a regular file (a folder, a pipe): the editor
// then neither reads it nor writes through it.
extern bool monsterfilerefused;

// The most lines a death script holds.
constexpr int kDeathScriptLines = 50;

// <program folder>/mondb.dat.
std::string MonsterFilePath();

// Reads mondb.dat into monsterdb when it exists. Throws platform::IoError when
// it exists but cannot be read whole (the table keeps what was read), and
// when it is refused (see monsterfilerefused; the table is not touched).
void LoadMonsterFile();
// Replaces mondb.dat with the whole table in one step: a game copy reading it
// meanwhile sees the old or the new database, never part of one. A refused
// name is never written: platform::IoError, nothing changed.
void SaveMonsterFile();
// Every slot takes the defaults of a new database.
void ResetMonsters();
// The last slot whose name equals name, ignoring the case of a to z; -1 if none.
int32_t FindMonster(const std::string& name);
// The last free slot; -1 when every slot holds a monster.
int32_t FindFreeMonsterSlot();

// Asks before mondb.dat is written over when it could not be read at start;
// true when the write may go ahead. On No the author is told that the file
// was kept and nothing was written.
bool MayReplaceMonsterFile();

}  // namespace quelbeast
