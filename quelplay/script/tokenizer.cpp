#include "quelplay/script/tokenizer.h"

#include "quelplay/script/variables.h"

ScriptTokens Tokenize(std::string_view line) {
    ScriptTokens tokens;
    size_t index = 0;  // token being filled; past the fifth, characters are dropped
    bool quoting = false;
    auto append = [&](std::string_view text) {
        if (index < tokens.size()) tokens[index].append(text);
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoting = !quoting;
        } else if (c == ' ' && !quoting) {
            ++index;
        } else if (c == '%') {
            // The name runs to the next percent sign, or to the end of the line
            // when there is none; the value is appended as it is, not walked.
            const size_t close = line.find('%', i + 1);
            const size_t end = close == std::string_view::npos ? line.size() : close;
            append(GetVar(std::string(line.substr(i + 1, end - i - 1))));
            i = end;
        } else {
            append(line.substr(i, 1));
        }
    }
    return tokens;
}
