// The script interpreter: the program-wide script state, the dispatcher that
// runs one line, script files and the map's start-up script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quelplay/game/mapentry.h"
#include "quelplay/script/tokenizer.h"

// Script state. Belongs to the running program: only its reset at start
// (ResetScriptState) clears it, so a pending IF, GOTO or CHOICE carries over
// into later lines of any source.
extern bool successfulprompt;  // the last PROMPT was answered with OK
extern bool skipping;          // lines are passed over up to the next ENDIF
extern bool seekinglabel;      // lines are passed over up to LABEL gotolabel
extern std::string gotolabel;  // as written in the last GOTO with a label
extern bool waitingforkey;     // TALK, ITALK or PAUSE waits for Enter
extern bool choiceopen;        // a CHOICE is being built
extern int32_t ifdepth;        // ENDIF lines still to be met while skipping

// Runs one command; the arguments reach the command as written, only the
// command word is upper-cased. Catches no error: an error passes up to the
// nearest RunScriptFile, or ends the whole action that ran the line.
void ExecuteCommand(std::string_view command, const std::string& arg1, const std::string& arg2,
                    const std::string& arg3, const std::string& arg4);

// Splits a line with Tokenize and runs it with ExecuteCommand.
void RunScriptLine(std::string_view line);

// Runs SCRIPTS\<name> of the game folder line by line. Reports a missing file
// and any error inside the file (with its line number) in a message box and
// returns normally; only the action's line bound passes through and ends the
// whole action.
void RunScriptFile(const std::string& name);

// Runs every non-empty line of the current map's start-up script in order, as
// one action. It handles no errors. Called at the end of a map entry when line
// 1 is not empty. A line that enters a map ends the script: the new map has run
// its own.
void RunStartScript();
// RunStartScript at the end of a map entry that did entry: a failed entry
// inside a start-up script runs nothing.
void RunStartScriptAfter(MapEntry entry);

// --- The command table --------------------------------------------------------
// Every keyword the dispatcher knows lives in one table, in the order in which
// the command word is compared, each row with the language's routine for it
// (the commands on the world and the player, and those of dialogue and
// windows, are routines of their own modules). A program may put another
// routine into a row, as tests do for windows they stand in for; a row that
// holds no routine is a fault of the program, reported as an error of the line.
using CommandRoutine = void (*)(const std::string& arg1, const std::string& arg2,
                                const std::string& arg3, const std::string& arg4);
// Puts routine into the row of keyword (upper case, as in the table; "WARP"
// shares the row of "ENTERMAP"). False when the table has no such keyword or
// the row is one of the control-flow commands, which cannot be replaced.
bool SetCommandRoutine(std::string_view keyword, CommandRoutine routine);
CommandRoutine GetCommandRoutine(std::string_view keyword);
// Puts every row's own routine back. Run once at start by the game, and by
// whatever else runs scripts (fuzzers, benchmarks, tests).
void InstallCommandRoutines();
// The script state as the program starts: no pending IF, GOTO or CHOICE, no
// script file or action running, every row's own routine in the table.
void ResetScriptState();
// Every keyword of the table, in its order ("WARP" not listed apart).
std::vector<std::string> CommandKeywords();

// Deepest nesting of script files through EXTERNAL; one more is an error of the
// line that asked for it, and it ends the whole chain of files: the outermost
// file reports it once, naming that line, and returns normally.
inline constexpr int kMaxScriptFileDepth = 32;
// Deepest nesting of commands inside commands (CASE, a chosen entry, the lines
// of a script file); one more is an error of the line that asked for it. A
// line can name itself through a variable, which would otherwise nest without
// end.
inline constexpr int kMaxCommandDepth = 256;

// --- Bounds of one action ------------------------------------------------------
// One action (a start-up script, a line run for a key press, with every script
// file it runs) runs at most ScriptLineLimit() lines; the next line ends the
// whole action with one error box, and the game goes on. The bound is the
// setting QUELMARCH_SCRIPT_LINE_LIMIT (a whole number from 1), by default
// kDefaultScriptLineLimit.
inline constexpr int64_t kDefaultScriptLineLimit = 1'000'000;
int64_t ScriptLineLimit();
// Lines run while one lives (the outermost one) count as one action. A line
// run without one is an action of its own.
class ScriptAction {
public:
    ScriptAction();
    ~ScriptAction();
    ScriptAction(const ScriptAction&) = delete;
    ScriptAction& operator=(const ScriptAction&) = delete;
};
// kMaxScriptLineLength (tokenizer.h) bounds a line read from a script file; a
// longer line is an error of that file at that line.
