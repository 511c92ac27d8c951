// Splits one script line into its command word and four arguments.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Token 0 is the command word, tokens 1 to 4 are the arguments, as written
// (no change of case, no trimming). A token the line does not reach is empty.
using ScriptTokens = std::array<std::string, 5>;

// Longest script line: a line read from a script file, and the five tokens of
// any line together once its variables are in place.
inline constexpr size_t kMaxScriptLineLength = 65536;

// Blanks outside double quotes separate tokens, double quotes group words and
// are dropped, and %NAME% is replaced by the value of NAME (GetVar) while the
// line is split, so a line sees the values from before its own command runs.
// Fails only when the tokens together would hold more than
// kMaxScriptLineLength characters (platform::Error): no line, and so no
// variable set from one, grows past that.
ScriptTokens Tokenize(std::string_view line);
