#include "quelplay/script/interpreter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/world.h"
#include "quelplay/gamefolder.h"
#include "quelplay/script/dialoguecommands.h"
#include "quelplay/script/tokenizer.h"
#include "quelplay/script/worldcommands.h"

bool successfulprompt = false;
bool skipping = false;
bool seekinglabel = false;
std::string gotolabel;
bool waitingforkey = false;
bool choiceopen = false;
int32_t ifdepth = 0;

namespace {

int scriptfiledepth = 0;  // script files open through EXTERNAL right now
int commanddepth = 0;     // commands running right now, one inside the other

void CASE(const std::string& a, const std::string& b, const std::string& line, const std::string&) {
    // Exact comparison, case included; quotes only group words in the outer
    // line, so the nested line cannot itself hold a quoted argument.
    if (a == b) RunScriptLine(line);
}

void GOTO(const std::string& label, const std::string&, const std::string&, const std::string&) {
    if (label.empty()) {
        platform::ShowMessage("GOTO Command Mentions no LABEL, ignored");
        return;
    }
    gotolabel = label;
    seekinglabel = true;
    skipping = false;
}

void IF(const std::string& first, const std::string& op, const std::string& third,
        const std::string&) {
    const std::string a = platform::UpperCase(first);
    const std::string b = platform::UpperCase(third);
    bool holds;
    if (op == "=") {
        holds = a == b;
    } else if (op == "!=") {
        holds = a != b;
    } else if (op == ">") {
        // A conversion error stops here, before the state changes.
        const int32_t left = platform::StrToInt(a);
        const int32_t right = platform::StrToInt(b);
        holds = left > right;
    } else {
        platform::ShowMessage("ERROR: Invalid Comparison Operator in IF statement. Code = IF " + a +
                              " " + op + " " + b + "...");
        holds = false;
    }
    if (!holds) {
        skipping = true;
        ifdepth = 1;
    }
}

void EXTERNAL(const std::string& name, const std::string&, const std::string&, const std::string&) {
    RunScriptFile(name);
}

// ENDIF and LABEL do their work in the dispatcher, whatever the mode.
void ENDIF(const std::string&, const std::string&, const std::string&, const std::string&) {}
void LABEL(const std::string&, const std::string&, const std::string&, const std::string&) {}

// One row of the command table: the keyword, a second spelling with the same
// meaning (or none), the language's routine for it, and whether a program may
// put another routine into its row (the control-flow commands of this module
// may not).
struct CommandRow {
    std::string_view keyword;
    std::string_view alias;
    CommandRoutine routine;
    bool replaceable;
};

// Every keyword of the language, compared in this order; a line runs at most
// one command.
constexpr CommandRow kCommandTable[] = {
    {"ENTERMAP", "WARP", ENTERMAP, true},
    {"MULTIPLY", {}, MULTIPLY, true},
    {"CASE", {}, CASE, false},
    {"SETWEAPON", {}, SETWEAPON, true},
    {"REMOVEWEAPON", {}, REMOVEWEAPON, true},
    {"SHOWRANKINGS", {}, SHOWRANKINGS, true},
    {"POSTMSG", {}, POSTMSG, true},
    {"READMSG", {}, READMSG, true},
    {"REMOVETILE", {}, REMOVETILE, true},
    {"REPLACETILE", {}, REPLACETILE, true},
    {"SETSAMEDAYVAR", {}, SETSAMEDAYVAR, true},
    {"SETEVERYDAYVAR", {}, SETEVERYDAYVAR, true},
    {"CHOICE", {}, CHOICE, true},
    {"ITEM", {}, ITEM, true},
    {"ENDCHOICE", {}, ENDCHOICE, true},
    {"TALK", {}, TALK, true},
    {"ITALK", {}, ITALK, true},
    {"PAUSE", {}, PAUSE, true},
    {"INC", {}, INC, true},
    {"DEC", {}, DEC, true},
    {"RANDOM", {}, RANDOM, true},
    {"GOTO", {}, GOTO, false},
    {"IF", {}, IF, false},
    {"PROMPT", {}, PROMPT, true},
    {"WRITENEWS", {}, WRITENEWS, true},
    {"EXTERNAL", {}, EXTERNAL, false},
    {"SET", {}, SET, true},
    {"MONSTERS", {}, MONSTERS, true},
    {"FILL", {}, FILL, true},
    {"RETURN", {}, RETURN, true},
    {"NEWS", {}, NEWS, true},
    {"MSG", {}, MSG, true},
    {"GOLD", {}, GOLD, true},
    {"GETGOLD", {}, GETGOLD, true},
    {"MUSIC", {}, MUSIC, true},
    {"SCREEN", {}, SCREEN, true},
    {"ENDIF", {}, ENDIF, false},
    {"LABEL", {}, LABEL, false},
};
constexpr size_t kCommandCount = std::size(kCommandTable);

// The routine each row runs now: the row's own until a program puts another
// in (tests stand in for windows this way).
constexpr std::array<CommandRoutine, kCommandCount> OwnRoutines() {
    std::array<CommandRoutine, kCommandCount> routines{};
    for (size_t i = 0; i < kCommandCount; ++i) routines[i] = kCommandTable[i].routine;
    return routines;
}
constinit std::array<CommandRoutine, kCommandCount> commandroutines = OwnRoutines();

// Length and first letter first: most rows differ in those.
bool SameWord(std::string_view word, std::string_view keyword) {
    return word.size() == keyword.size() && !word.empty() && word[0] == keyword[0] &&
           word == keyword;
}

// The row of an upper-case command word, or kCommandCount for none.
size_t FindRow(std::string_view word) {
    for (size_t i = 0; i < kCommandCount; ++i) {
        const CommandRow& row = kCommandTable[i];
        if (SameWord(word, row.keyword) || SameWord(word, row.alias)) return i;
    }
    return kCommandCount;
}

// Ends a script that keeps running itself: it is not caught by the script
// file runners, so the whole action ends with one error box.
class ScriptRunaway : public platform::Error {
public:
    using platform::Error::Error;
};

// Lines run so far in the action now running, and whether one is running.
int64_t actionlines = 0;
int actiondepth = 0;
int64_t actionlinelimit = kDefaultScriptLineLimit;

// Counts one line of the running action; past the bound the whole action
// ends. Script files that each run the next several times fan out without
// end while staying under every depth bound; this stops them too.
void CountLine() {
    if (++actionlines <= actionlinelimit) return;
    throw ScriptRunaway("The script ran more than " +
                        platform::IntToStr(int32_t(std::min<int64_t>(actionlinelimit, INT32_MAX))) +
                        " lines in one go and was stopped");
}

// A script file asked for while kMaxScriptFileDepth files are open: raised
// into the line that asked, so the file holding that line can name it.
class ScriptFileTooDeep : public platform::Error {
public:
    ScriptFileTooDeep()
        : platform::Error("Script files nested more than " +
                          platform::IntToStr(kMaxScriptFileDepth) + " deep") {}
};

// Ends the chain of script files that went too deep: no file of the chain
// goes on (a file that runs itself on two lines would otherwise run 2^32
// files), and the outermost reports it once and returns normally. Carries
// the report of the file whose line asked for one file too many.
class ScriptFileChainEnd : public platform::Error {
public:
    using platform::Error::Error;
};

// Start-up scripts running right now, one inside the other.
int startscriptdepth = 0;

// Counts one level (a script file open through EXTERNAL, a running command)
// for its life.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

bool SetCommandRoutine(std::string_view keyword, CommandRoutine routine) {
    const size_t row = FindRow(keyword);
    if (row == kCommandCount || !kCommandTable[row].replaceable) return false;
    commandroutines[row] = routine;
    return true;
}

CommandRoutine GetCommandRoutine(std::string_view keyword) {
    const size_t row = FindRow(keyword);
    return row == kCommandCount ? nullptr : commandroutines[row];
}

void InstallCommandRoutines() {
    commandroutines = OwnRoutines();
}

void ResetScriptState() {
    successfulprompt = false;
    skipping = false;
    seekinglabel = false;
    gotolabel.clear();
    waitingforkey = false;
    choiceopen = false;
    ifdepth = 0;
    scriptfiledepth = 0;
    commanddepth = 0;
    actionlines = 0;
    actiondepth = 0;
    actionlinelimit = kDefaultScriptLineLimit;
    startscriptdepth = 0;
    InstallCommandRoutines();
}

std::vector<std::string> CommandKeywords() {
    std::vector<std::string> keywords;
    for (const CommandRow& row : kCommandTable) keywords.emplace_back(row.keyword);
    return keywords;
}

void ExecuteCommand(std::string_view command, const std::string& arg1, const std::string& arg2,
                    const std::string& arg3, const std::string& arg4) {
    // Upper-cased on the stack: every keyword fits, and a longer word matches
    // none.
    char buffer[16];
    std::string_view word;
    if (command.size() <= sizeof buffer) {
        for (size_t i = 0; i < command.size(); ++i) {
            const char c = command[i];
            buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        word = std::string_view(buffer, command.size());
    }
    if (!skipping && !seekinglabel) {
        const size_t row = FindRow(word);
        if (row != kCommandCount) {
            const CommandRoutine routine = commandroutines[row];
            if (routine == nullptr) {
                throw platform::Error("The command " + std::string(word) +
                                      " has no routine in this program");
            }
            if (commanddepth >= kMaxCommandDepth) {
                throw platform::Error("Script commands nested more than " +
                                      platform::IntToStr(kMaxCommandDepth) + " deep");
            }
            DepthGuard depth(commanddepth);
            routine(arg1, arg2, arg3, arg4);
        }
    }
    if (skipping && word == "ENDIF") {
        --ifdepth;
        if (ifdepth < 1) skipping = false;
    }
    if (word == "LABEL" && platform::UpperCase(arg1) == platform::UpperCase(gotolabel)) {
        seekinglabel = false;
    }
}

ScriptAction::ScriptAction() {
    if (actiondepth++ == 0) {
        actionlines = 0;
        actionlinelimit = ScriptLineLimit();
    }
}

ScriptAction::~ScriptAction() {
    --actiondepth;
}

int64_t ScriptLineLimit() {
    const char* text = std::getenv("QUELMARCH_SCRIPT_LINE_LIMIT");
    if (text == nullptr) return kDefaultScriptLineLimit;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 1) return kDefaultScriptLineLimit;
    return value;
}

void RunScriptLine(std::string_view line) {
    // A line run on its own is an action of its own.
    const ScriptAction action;
    CountLine();
    const ScriptTokens t = Tokenize(line);
    ExecuteCommand(t[0], t[1], t[2], t[3], t[4]);
}

void RunScriptFile(const std::string& name) {
    // A file run on its own is an action of its own; inside one it adds to it.
    const ScriptAction action;
    if (scriptfiledepth >= kMaxScriptFileDepth) {
        throw ScriptFileTooDeep();
    }
    const std::string path = platform::JoinPath(GetProgramFolder(), "SCRIPTS\\" + name);
    // A name or a link that would lead out of the game folder is treated as
    // missing.
    const std::optional<std::string> found = GameFilePath("SCRIPTS\\" + name);
    if (!found || !platform::FileExists(*found)) {
        platform::ShowMessage("ERROR: The script file " + platform::ShownPath(path) +
                              " is missing or unable to be accessed");
        return;
    }
    const bool outermost = scriptfiledepth == 0;
    DepthGuard depth(scriptfiledepth);
    platform::TextReader file;
    uint16_t linenumber = 0;  // after 65535 it starts again at 0
    const auto report = [&] {
        return "The External Script File: " + platform::ShownPath(path) +
               ", has an error at line " + platform::IntToStr(linenumber) + ", please check!";
    };
    try {
        file.Open(*found);
        std::string line;
        for (;;) {
            ++linenumber;
            if (!file.ReadLine(line, kMaxScriptLineLength)) break;
            RunScriptLine(line);
        }
        file.Close();
    } catch (const ScriptRunaway&) {
        file.Close();
        throw;
    } catch (const ScriptFileTooDeep&) {
        // This file's line asked for one file too many: the chain of files
        // ends here, reported once, by the outermost file.
        file.Close();
        if (!outermost) throw ScriptFileChainEnd(report());
        platform::ShowMessage(report());
    } catch (const ScriptFileChainEnd& end) {
        file.Close();
        if (!outermost) throw;
        platform::ShowMessage(end.what());
    } catch (const std::exception&) {
        file.Close();
        platform::ShowMessage(report());
    }
}

void RunStartScript() {
    RunStartScriptAfter(MapEntry::Entered);
}

void RunStartScriptAfter(MapEntry entry) {
    // A map entry that failed while a start script ran shows the map it left
    // again; running that map's script again would ask for the same entry
    // again, box after box, until the nesting bound. The failed entry's one
    // box ends it, and the script that asked ends with the entry.
    if (startscriptdepth > 0 && entry == MapEntry::Failed) return;
    const ScriptAction action;
    DepthGuard depth(startscriptdepth);
    // A line that enters a map (ENTERMAP, SCREEN, RETURN) has run the new
    // map's own script, or failed and ended it; going on would run the new
    // map's lines from here, a second time.
    const MapEntryWatch entries;
    for (const auto& line : mapdata.startscript) {
        if (line.Empty()) continue;
        const std::string text = line.Get();
        RunScriptLine(text);
        if (entries.Last()) return;
    }
}
