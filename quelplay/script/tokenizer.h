// Splits one script line into its command word and four arguments.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Token 0 is the command word, tokens 1 to 4 are the arguments, as written
// (no change of case, no trimming). A token the line does not reach is empty.
using ScriptTokens = std::array<std::string, 5>;

// Blanks outside double quotes separate tokens, double quotes group words and
// are dropped, and %NAME% is replaced by GetVar(NAME) while the line is split,
// so a line sees the values from before its own command runs. Never fails.
ScriptTokens Tokenize(std::string_view line);
