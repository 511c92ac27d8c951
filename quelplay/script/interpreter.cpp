#include "quelplay/script/interpreter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "quelplay/game/drawing.h"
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

struct CommandRow {
    const char* keyword;
    const char* alias;  // a second spelling with the same meaning, or nullptr
    CommandRoutine routine;
    bool own;  // a control-flow command of this module; not replaceable
};

// Compared in this order; a line runs at most one command.
std::array<CommandRow, 38> commandtable = {{
    {"ENTERMAP", "WARP", nullptr, false},
    {"MULTIPLY", nullptr, nullptr, false},
    {"CASE", nullptr, CASE, true},
    {"SETWEAPON", nullptr, nullptr, false},
    {"REMOVEWEAPON", nullptr, nullptr, false},
    {"SHOWRANKINGS", nullptr, nullptr, false},
    {"POSTMSG", nullptr, nullptr, false},
    {"READMSG", nullptr, nullptr, false},
    {"REMOVETILE", nullptr, nullptr, false},
    {"REPLACETILE", nullptr, nullptr, false},
    {"SETSAMEDAYVAR", nullptr, nullptr, false},
    {"SETEVERYDAYVAR", nullptr, nullptr, false},
    {"CHOICE", nullptr, nullptr, false},
    {"ITEM", nullptr, nullptr, false},
    {"ENDCHOICE", nullptr, nullptr, false},
    {"TALK", nullptr, nullptr, false},
    {"ITALK", nullptr, nullptr, false},
    {"PAUSE", nullptr, nullptr, false},
    {"INC", nullptr, nullptr, false},
    {"DEC", nullptr, nullptr, false},
    {"RANDOM", nullptr, nullptr, false},
    {"GOTO", nullptr, GOTO, true},
    {"IF", nullptr, IF, true},
    {"PROMPT", nullptr, nullptr, false},
    {"WRITENEWS", nullptr, nullptr, false},
    {"EXTERNAL", nullptr, EXTERNAL, true},
    {"SET", nullptr, nullptr, false},
    {"MONSTERS", nullptr, nullptr, false},
    {"FILL", nullptr, nullptr, false},
    {"RETURN", nullptr, nullptr, false},
    {"NEWS", nullptr, nullptr, false},
    {"MSG", nullptr, nullptr, false},
    {"GOLD", nullptr, nullptr, false},
    {"GETGOLD", nullptr, nullptr, false},
    {"MUSIC", nullptr, nullptr, false},
    {"SCREEN", nullptr, nullptr, false},
    {"ENDIF", nullptr, ENDIF, true},
    {"LABEL", nullptr, LABEL, true},
}};

CommandRow* FindRow(std::string_view word) {
    for (CommandRow& row : commandtable) {
        if (word == row.keyword || (row.alias != nullptr && word == row.alias)) return &row;
    }
    return nullptr;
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

// Whether the file depth bound was met once already in this run of files.
bool depthboundmet = false;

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
    CommandRow* row = FindRow(keyword);
    if (row == nullptr || row->own) return false;
    row->routine = routine;
    return true;
}

CommandRoutine GetCommandRoutine(std::string_view keyword) {
    const CommandRow* row = FindRow(keyword);
    return row == nullptr ? nullptr : row->routine;
}

void InstallCommandRoutines() {
    const std::pair<const char*, CommandRoutine> routines[] = {
        {"ENTERMAP", ENTERMAP},
        {"MULTIPLY", MULTIPLY},
        {"SETWEAPON", SETWEAPON},
        {"REMOVEWEAPON", REMOVEWEAPON},
        {"SHOWRANKINGS", SHOWRANKINGS},
        {"POSTMSG", POSTMSG},
        {"READMSG", READMSG},
        {"REMOVETILE", REMOVETILE},
        {"REPLACETILE", REPLACETILE},
        {"SETSAMEDAYVAR", SETSAMEDAYVAR},
        {"SETEVERYDAYVAR", SETEVERYDAYVAR},
        {"CHOICE", CHOICE},
        {"ITEM", ITEM},
        {"ENDCHOICE", ENDCHOICE},
        {"TALK", TALK},
        {"ITALK", ITALK},
        {"PAUSE", PAUSE},
        {"INC", INC},
        {"DEC", DEC},
        {"RANDOM", RANDOM},
        {"PROMPT", PROMPT},
        {"WRITENEWS", WRITENEWS},
        {"SET", SET},
        {"MONSTERS", MONSTERS},
        {"FILL", FILL},
        {"RETURN", RETURN},
        {"NEWS", NEWS},
        {"MSG", MSG},
        {"GOLD", GOLD},
        {"GETGOLD", GETGOLD},
        {"MUSIC", MUSIC},
        {"SCREEN", SCREEN},
    };
    for (const auto& [keyword, routine] : routines) SetCommandRoutine(keyword, routine);
}

std::vector<std::string> CommandKeywords() {
    std::vector<std::string> keywords;
    for (const CommandRow& row : commandtable) keywords.emplace_back(row.keyword);
    return keywords;
}

void ExecuteCommand(std::string_view command, const std::string& arg1, const std::string& arg2,
                    const std::string& arg3, const std::string& arg4) {
    const std::string word = platform::UpperCase(command);
    if (!skipping && !seekinglabel) {
        const CommandRow* row = FindRow(word);
        if (row != nullptr) {
            if (row->routine == nullptr) {
                throw platform::Error("The command " + word + " has no routine in this program");
            }
            if (commanddepth >= kMaxCommandDepth) {
                throw platform::Error("Script commands nested more than " +
                                      platform::IntToStr(kMaxCommandDepth) + " deep");
            }
            DepthGuard depth(commanddepth);
            row->routine(arg1, arg2, arg3, arg4);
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
    if (scriptfiledepth == 0) depthboundmet = false;
    if (scriptfiledepth >= kMaxScriptFileDepth) {
        // A file that runs itself on more than one line grows without end
        // under the depth bound (every file above goes on after the error), so
        // the second time the bound is met in one run the whole run stops.
        if (depthboundmet) {
            throw ScriptRunaway("Script files kept calling each other more than " +
                                platform::IntToStr(kMaxScriptFileDepth) +
                                " deep; the script was stopped");
        }
        depthboundmet = true;
        // Raised into the line that asked for it, so the file holding that line
        // reports it with its line number.
        throw platform::Error("Script files nested more than " +
                              platform::IntToStr(kMaxScriptFileDepth) + " deep");
    }
    const std::string path = platform::JoinPath(GetProgramFolder(), "SCRIPTS\\" + name);
    // A name or a link that would lead out of the game folder is treated as
    // missing.
    const std::optional<std::string> found = GameFilePath("SCRIPTS\\" + name);
    if (!found || !platform::FileExists(*found)) {
        platform::ShowMessage("ERROR: The script file " + path +
                              " is missing or unable to be accessed");
        return;
    }
    DepthGuard depth(scriptfiledepth);
    platform::TextReader file;
    uint16_t linenumber = 0;  // after 65535 it starts again at 0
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
    } catch (const std::exception&) {
        file.Close();
        platform::ShowMessage("The External Script File: " + path + ", has an error at line " +
                              platform::IntToStr(linenumber) + ", please check!");
    }
}

void RunStartScript() {
    const ScriptAction action;
    // A line that enters a map (ENTERMAP, SCREEN, RETURN) has run the new
    // map's own script; going on would run the new map's lines from here, a
    // second time.
    const int32_t entry = loadcount;
    for (const auto& line : mapdata.startscript) {
        if (line.Empty()) continue;
        const std::string text = line.Get();
        RunScriptLine(text);
        if (loadcount != entry) return;
    }
}
