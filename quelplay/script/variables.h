// The variables that scripts read and write by name: fields of the signed-in
// player's record, the numbered variables, read-only values and the player's
// two day-variable lists. All act on element currentplayer of players and
// raise nothing to their caller.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Variables "1" to "9" and "0" (in that order), alive for the whole run and
// never stored.
extern std::array<std::string, 10> numberedvars;

// The value of any variable as text; "FALSE" for a name that is no key and no
// true day variable.
std::string GetVar(std::string_view name);
// GetVar's value appended to out, without a text of its own.
void AppendVar(std::string_view name, std::string& out);
// Writes a player field by key or a numbered variable; any other name changes
// nothing. A number that does not convert is reported in a message box and
// leaves the variable as it was.
void SetVar(std::string_view name, std::string_view value);
// Sets or adds a name in samedayvars / everydayvars.
void SetSameDayVar(std::string_view name, bool value);
void SetEveryDayVar(std::string_view name, bool value);
