#include "quelplay/script/tokenizer.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "quelplay/script/variables.h"

ScriptTokens Tokenize(std::string_view line) {
    ScriptTokens tokens;
    size_t index = 0;   // token being filled; past the fifth the rest is dropped
    size_t length = 0;  // characters in the tokens so far
    bool quoting = false;
    const size_t n = line.size();
    size_t i = 0;
    // Nothing after the fifth token counts, and looking a variable up changes
    // nothing, so the walk ends there.
    while (i < n && index < tokens.size()) {
        const char c = line[i];
        if (c == '"') {
            quoting = !quoting;
            ++i;
        } else if (c == ' ' && !quoting) {
            ++index;
            ++i;
        } else if (c == '%') {
            // The name runs to the next percent sign, or to the end of the line
            // when there is none; the value is appended as it is, not walked.
            const size_t close = line.find('%', i + 1);
            const size_t end = close == std::string_view::npos ? n : close;
            std::string& token = tokens[index];
            const size_t before = token.size();
            AppendVar(line.substr(i + 1, end - i - 1), token);
            length += token.size() - before;
            // Values are pasted, not walked, so a line that pastes a variable
            // into itself grows tenfold a line; it stops at the line bound.
            if (length > kMaxScriptLineLength) {
                throw platform::Error("A script line grew longer than " +
                                      platform::IntToStr(int64_t(kMaxScriptLineLength)) +
                                      " characters through its variables");
            }
            i = end + 1;
        } else {
            // A run of ordinary characters, blanks included while quoting.
            size_t j = i + 1;
            while (j < n && line[j] != '"' && line[j] != '%' && (quoting || line[j] != ' ')) ++j;
            tokens[index].append(line.substr(i, j - i));
            length += j - i;
            i = j;
        }
    }
    return tokens;
}
