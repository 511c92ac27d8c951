#include "quelplay/script/interpreter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "formats/records.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/variables.h"

namespace {

// Stand-ins for commands of other modules: MSG records its text, GOLD
// converts its amount like the real one, so a bad number raises an error.
std::vector<std::string> ran;

void RecordMsg(const std::string& text, const std::string&, const std::string&,
               const std::string&) {
    ran.push_back(text);
}

void ConvertGold(const std::string& n, const std::string&, const std::string&, const std::string&) {
    ran.push_back("gold " + platform::IntToStr(platform::StrToInt(n)));
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ran.clear();
        currentplayer = 1;
        players[1].name = "Aldo";
        players[1].gender = "M";
        ASSERT_TRUE(SetCommandRoutine("MSG", RecordMsg));
        ASSERT_TRUE(SetCommandRoutine("GOLD", ConvertGold));
    }
    static void Run(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) RunScriptLine(line);
    }
    void WriteScript(const std::string& name, const std::string& text) {
        quel::test::WriteText(game.Sub("SCRIPTS/" + name), text);
    }
    std::string ScriptPath(const std::string& name) const {
        return platform::JoinPath(platform::ProgramFolder(), "SCRIPTS\\" + name);
    }
    quel::test::GameFolder game;
    platform::DialogScript dialogs;
};

TEST_F(InterpreterTest, CommandWordIgnoresCaseArgumentsKeepIt) {
    Run({"msg Hello", "Msg \"Two Words\"", "MSG two words"});
    EXPECT_EQ(ran, (std::vector<std::string>{"Hello", "Two Words", "two"}));
}

TEST_F(InterpreterTest, UnknownWordsAndEmptyLinesDoNothing) {
    Run({"", "   ", "BOGUS 1 2", "MSGX hi", "ENDIF", "LABEL nowhere"});
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(skipping || seekinglabel);
}

// Lines of one script: "IF" results decide which "MSG" lines run.
struct FlowCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> ran;
};

const FlowCase kFlow[] = {
    {"FailedGreaterSkipsToEndif", {"IF 5 > 10", "MSG a", "ENDIF", "MSG b"}, {"b"}},
    {"HoldingGreaterRuns", {"IF 10 > 5", "MSG a", "ENDIF", "MSG b"}, {"a", "b"}},
    {"HexOperands", {"IF $10 > 15", "MSG a", "ENDIF"}, {"a"}},
    {"EqualsIgnoresCase", {"IF abc = ABC", "MSG a", "ENDIF"}, {"a"}},
    {"NotEqual", {"IF abc != ABC", "MSG a", "ENDIF", "MSG b"}, {"b"}},
    {"FirstEndifEndsSkipping",
     {"IF 1 = 2", "IF 1 = 1", "ENDIF", "MSG A", "ENDIF", "MSG B"},
     {"A", "B"}},
    {"EndifIsCaseFree", {"IF 1 = 2", "MSG a", "endif", "MSG b"}, {"b"}},
    {"CaseExact", {"CASE abc ABC \"MSG x\"", "CASE abc abc \"MSG y\""}, {"y"}},
    {"CaseBothEmpty", {"CASE \"\" \"\" \"\"", "MSG after"}, {"after"}},
    {"CaseVariable", {"CASE %GENDER% M \"MSG male\"", "CASE %GENDER% F \"MSG female\""}, {"male"}},
    {"CaseNestedIf", {"CASE 1 1 \"IF 1 = 2\"", "MSG a", "ENDIF", "MSG b"}, {"b"}},
    {"SkippedCaseRunsNothing", {"IF 1 = 2", "CASE 1 1 \"MSG a\"", "ENDIF"}, {}},
    {"GotoForward", {"GOTO end", "MSG a", "MSG b", "LABEL END", "MSG c"}, {"c"}},
    {"GotoClearsSkipping",
     {"IF 1 = 2", "ENDIF", "GOTO x", "MSG a", "IF 1 = 2", "LABEL x", "MSG b"},
     {"b"}},
    {"GotoIgnoresEndif", {"GOTO x", "IF 1 = 2", "ENDIF", "MSG a", "Label X", "MSG b"}, {"b"}},
    {"OtherLabelKeepsSeeking", {"GOTO x", "LABEL y", "MSG a", "LABEL x", "MSG b"}, {"b"}},
    {"LabelBehindNeverMet", {"LABEL top", "MSG a", "GOTO top", "MSG b", "MSG c"}, {"a"}},
    {"LabelWithoutGoto", {"LABEL here", "MSG a"}, {"a"}},
};

void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowTest : public InterpreterTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(FlowTest, RunsTheRightLines) {
    Run(GetParam().lines);
    EXPECT_EQ(ran, GetParam().ran);
    EXPECT_TRUE(dialogs.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, FlowTest, ::testing::ValuesIn(kFlow),
                         [](const auto& info) { return std::string(info.param.name); });

// The modes are program-wide: they carry over from one source to the next.
TEST_F(InterpreterTest, FailedIfCrossesSources) {
    RunScriptLine("IF a = b");  // a square's line with no ENDIF
    mapdata.startscript[1] = "MSG start";
    mapdata.startscript[2] = "ENDIF";
    mapdata.startscript[3] = "MSG after";
    RunStartScript();
    RunScriptLine("MSG square");
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "square"}));
}

TEST_F(InterpreterTest, GotoSeeksAcrossSourcesAndFiles) {
    RunScriptLine("GOTO Far");
    EXPECT_TRUE(seekinglabel);
    EXPECT_EQ(gotolabel, "Far");
    WriteScript("a.txt", "MSG a1\r\nLABEL far\r\nMSG a2\r\n");
    RunScriptLine("MSG square");
    RunScriptLine("EXTERNAL b.txt");  // passed over: opens no file at all
    RunScriptLine("EXTERNAL a.txt");  // also passed over
    EXPECT_TRUE(dialogs.Messages().empty());
    RunScriptLine("LABEL FAR");
    RunScriptLine("EXTERNAL a.txt");
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(InterpreterTest, GotoWithoutLabelIsIgnored) {
    RunScriptLine("GOTO");
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"GOTO Command Mentions no LABEL, ignored"});
    EXPECT_FALSE(seekinglabel);
    EXPECT_EQ(gotolabel, "");
    RunScriptLine("MSG a");
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(InterpreterTest, InvalidOperatorCountsAsFailed) {
    Run({"IF abc < def", "MSG a", "ENDIF", "IF x", "MSG b", "ENDIF", "MSG c"});
    EXPECT_EQ(ran, std::vector<std::string>{"c"});
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{
                  "ERROR: Invalid Comparison Operator in IF statement. Code = IF ABC < DEF...",
                  "ERROR: Invalid Comparison Operator in IF statement. Code = IF X  ..."}));
}

TEST_F(InterpreterTest, GreaterWithNonNumberRaisesAndKeepsRunning) {
    EXPECT_THROW(RunScriptLine("IF abc > 1"), platform::ConvertError);
    EXPECT_THROW(RunScriptLine("IF 1 > \"\""), platform::ConvertError);
    EXPECT_FALSE(skipping);
    EXPECT_EQ(ifdepth, 0);
    RunScriptLine("MSG a");
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(InterpreterTest, ErrorInNestedCasePassesUp) {
    EXPECT_THROW(RunScriptLine("CASE 1 1 \"GOLD many\""), platform::ConvertError);
}

// A line that names itself through a variable (a typed answer, an object's
// data) nests through CASE without end; the nesting is bounded and the excess
// is an error of the line, not a crash.
TEST_F(InterpreterTest, SelfNestingCaseIsBounded) {
    numberedvars[0] = "CASE 1 1 %1%";
    EXPECT_THROW(RunScriptLine("CASE 1 1 %1%"), platform::Error);
    RunScriptLine("MSG after");
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(InterpreterTest, SelfNestingCaseInAFileIsReportedWithItsLine) {
    numberedvars[0] = "CASE 1 1 %1%";
    WriteScript("loop.txt", "MSG one\r\nCASE 1 1 %1%\r\nMSG three\r\n");
    Run({"EXTERNAL loop.txt", "MSG after"});
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "after"}));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The External Script File: " + ScriptPath("loop.txt") +
                                       ", has an error at line 2, please check!"});
}

// A start-up script that enters its own map runs itself again at every entry;
// the same bound ends that chain with an error of the action.
void EnterAgain(const std::string&, const std::string&, const std::string&, const std::string&) {
    RunStartScript();  // what entering the map ends with
}

TEST_F(InterpreterTest, StartScriptEnteringItsOwnMapIsBounded) {
    ASSERT_TRUE(SetCommandRoutine("ENTERMAP", EnterAgain));
    mapdata.startscript[1] = "WARP here";
    mapdata.startscript[2] = "MSG never";
    EXPECT_THROW(RunStartScript(), platform::Error);
    EXPECT_TRUE(ran.empty());
}

TEST_F(InterpreterTest, StartScriptRunsNonEmptyLinesAndRaises) {
    mapdata.startscript[1] = "";
    mapdata.startscript[2] = "MSG two";
    mapdata.startscript[4] = "MSG four";
    mapdata.startscript[5] = "GOLD x";
    mapdata.startscript[6] = "MSG six";
    EXPECT_THROW(RunStartScript(), platform::ConvertError);
    EXPECT_EQ(ran, (std::vector<std::string>{"two", "four"}));
}

// Outside a script file an error ends the whole action with the standard
// error box, and the rest of the source does not run.
TEST_F(InterpreterTest, ErrorOutsideAFileEndsTheAction) {
    mapdata.startscript[1] = "MSG one";
    mapdata.startscript[2] = "GOLD none";
    mapdata.startscript[3] = "MSG three";
    platform::Guarded([] { RunStartScript(); });
    EXPECT_EQ(ran, std::vector<std::string>{"one"});
    EXPECT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(InterpreterTest, TableHoldsEveryKeyword) {
    const char* others[] = {
        "ENTERMAP", "WARP",    "MULTIPLY",   "SETWEAPON",   "REMOVEWEAPON",  "SHOWRANKINGS",
        "POSTMSG",  "READMSG", "REMOVETILE", "REPLACETILE", "SETSAMEDAYVAR", "SETEVERYDAYVAR",
        "CHOICE",   "ITEM",    "ENDCHOICE",  "TALK",        "ITALK",         "PAUSE",
        "INC",      "DEC",     "RANDOM",     "PROMPT",      "WRITENEWS",     "SET",
        "MONSTERS", "FILL",    "RETURN",     "NEWS",        "MSG",           "GOLD",
        "GETGOLD",  "MUSIC",   "SCREEN"};
    for (const char* k : others) EXPECT_TRUE(SetCommandRoutine(k, RecordMsg)) << k;
    // The control-flow rows belong to the interpreter.
    for (const char* k : {"CASE", "GOTO", "IF", "EXTERNAL", "ENDIF", "LABEL"}) {
        EXPECT_FALSE(SetCommandRoutine(k, RecordMsg)) << k;
        EXPECT_NE(GetCommandRoutine(k), nullptr) << k;
    }
    EXPECT_FALSE(SetCommandRoutine("BOGUS", RecordMsg));
    EXPECT_FALSE(SetCommandRoutine("msg", RecordMsg));
    Run({"warp w", "EnterMap e"});
    EXPECT_EQ(ran, (std::vector<std::string>{"w", "e"}));
}

TEST_F(InterpreterTest, EveryKeywordHasItsRoutineOnceInstalled) {
    InstallCommandRoutines();
    const std::vector<std::string> keywords = CommandKeywords();
    EXPECT_EQ(keywords.size(), 38u);
    for (const std::string& keyword : keywords) {
        EXPECT_NE(GetCommandRoutine(keyword), nullptr) << keyword;
    }
    EXPECT_EQ(GetCommandRoutine("WARP"), GetCommandRoutine("ENTERMAP"));
}

TEST_F(InterpreterTest, CommandWithoutRoutineIsAnErrorNotASilentNoOp) {
    ASSERT_TRUE(SetCommandRoutine("TALK", nullptr));
    EXPECT_THROW(RunScriptLine("TALK hello"), platform::Error);
    // Passed over while skipping, like any line.
    RunScriptLine("IF 1 = 2");
    EXPECT_NO_THROW(RunScriptLine("TALK hello"));
}

// --- Script files -------------------------------------------------------------

TEST_F(InterpreterTest, ScriptFileRunsEveryLine) {
    WriteScript("intro.txt", "MSG one\r\n\r\nMSG \"two words\"\r\nMSG three");
    Run({"EXTERNAL intro.txt", "MSG after"});
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two words", "three", "after"}));
}

TEST_F(InterpreterTest, MissingFileIsReported) {
    Run({"EXTERNAL nothere.txt", "MSG after"});
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"ERROR: The script file " + ScriptPath("nothere.txt") +
                                       " is missing or unable to be accessed"});
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(InterpreterTest, NoNameReportsTheFolder) {
    RunScriptLine("EXTERNAL");
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"ERROR: The script file " + ScriptPath("") +
                                       " is missing or unable to be accessed"});
}

// Names from scripts stay inside the game folder: a name that climbs out or is
// absolute is treated like a missing file, even when the file exists.
class OutsideNameTest : public InterpreterTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(OutsideNameTest, IsTreatedAsMissing) {
    quel::test::WriteText(game.Sub("secret.txt"), "MSG leaked\r\n");
    std::string name = GetParam();
    if (name == "absolute") name = game.Sub("secret.txt");
    RunScriptFile(name);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"ERROR: The script file " + ScriptPath(name) +
                                       " is missing or unable to be accessed"});
}

INSTANTIATE_TEST_SUITE_P(Names, OutsideNameTest,
                         ::testing::Values("../secret.txt", "..\\secret.txt",
                                           "sub/../../secret.txt", "absolute"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(InterpreterTest, ErrorInFileNamesItsLine) {
    WriteScript("bad.txt", "MSG one\r\nMSG two\r\nGOLD lots\r\nMSG four\r\n");
    Run({"EXTERNAL bad.txt", "MSG after"});
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "after"}));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The External Script File: " + ScriptPath("bad.txt") +
                                       ", has an error at line 3, please check!"});
}

TEST_F(InterpreterTest, ErrorInNestedFileIsReportedByTheInnerFile) {
    WriteScript("outer.txt", "MSG o1\r\nEXTERNAL inner.txt\r\nMSG o3\r\n");
    WriteScript("inner.txt", "IF x > 1\r\nMSG i2\r\n");
    RunScriptLine("EXTERNAL outer.txt");
    EXPECT_EQ(ran, (std::vector<std::string>{"o1", "o3"}));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The External Script File: " + ScriptPath("inner.txt") +
                                       ", has an error at line 1, please check!"});
}

TEST_F(InterpreterTest, StateStaysAsTheFailingLineLeftIt) {
    WriteScript("flow.txt", "IF 1 = 2\r\nMSG skipped\r\n");
    RunScriptLine("EXTERNAL flow.txt");
    EXPECT_TRUE(skipping);
    RunScriptLine("MSG later");
    RunScriptLine("ENDIF");
    RunScriptLine("MSG back");
    EXPECT_EQ(ran, std::vector<std::string>{"back"});
}

// A file that runs itself nests up to the bound; the line that asks for one
// file more ends the whole chain of files, reported once with that line, and
// the script that ran the first file goes on.
TEST_F(InterpreterTest, NestingIsBounded) {
    WriteScript("self.txt", "MSG in\r\nEXTERNAL self.txt\r\nMSG out\r\n");
    Run({"EXTERNAL self.txt", "MSG after"});
    std::vector<std::string> expected(kMaxScriptFileDepth, "in");
    expected.push_back("after");
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The External Script File: " + ScriptPath("self.txt") +
                                       ", has an error at line 2, please check!"});
    // The bound counts open files only: the next run starts afresh.
    ran.clear();
    Run({"EXTERNAL self.txt", "MSG after"});
    EXPECT_EQ(ran, expected);
}

// A file that runs itself on two lines would run 2^32 files if every file
// went on after the bound; the chain ends at the first, and the action that
// ran it goes on without an error of its own.
TEST_F(InterpreterTest, AFileRunningItselfTwiceEndsOnlyItsChainOfFiles) {
    WriteScript("twice.txt", "MSG in\r\nEXTERNAL twice.txt\r\nEXTERNAL twice.txt\r\n");
    mapdata.startscript[1] = "EXTERNAL twice.txt";
    mapdata.startscript[2] = "MSG after";
    platform::Guarded(RunStartScript);
    std::vector<std::string> expected(kMaxScriptFileDepth, "in");
    expected.push_back("after");
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The External Script File: " + ScriptPath("twice.txt") +
                                       ", has an error at line 2, please check!"});
    EXPECT_TRUE(dialogs.Errors().empty());
    // The next run starts afresh.
    ran.clear();
    WriteScript("once.txt", "MSG once\r\n");
    RunScriptLine("EXTERNAL once.txt");
    EXPECT_EQ(ran, std::vector<std::string>{"once"});
}

// Files that each run the next one several times stay under every depth bound
// and would run 10^24 lines: the action stops at the line bound with one box,
// and the next action runs normally.
TEST_F(InterpreterTest, FanOutStopsAtTheLineBoundOfOneAction) {
    setenv("QUELMARCH_SCRIPT_LINE_LIMIT", "5000", 1);
    for (int i = 1; i <= 24; ++i) {
        std::string text;
        for (int line = 0; line < 10; ++line) text += "EXTERNAL f" + std::to_string(i + 1) + "\r\n";
        WriteScript("f" + std::to_string(i), text);
    }
    WriteScript("f25", "MSG deep\r\n");
    mapdata.startscript[1] = "EXTERNAL f1";
    platform::Guarded(RunStartScript);
    EXPECT_LT(ran.size(), 5000u);  // some lines reach the bottom, most never run
    EXPECT_TRUE(dialogs.Messages().empty());
    ASSERT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_NE(dialogs.Errors()[0].find("more than 5000 lines"), std::string::npos);

    // A start script of several lines is one action: their lines add up.
    ran.clear();
    platform::DialogScript second;
    setenv("QUELMARCH_SCRIPT_LINE_LIMIT", "3", 1);
    for (int i = 1; i <= 4; ++i) mapdata.startscript[i] = "MSG " + std::to_string(i);
    platform::Guarded(RunStartScript);
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(second.Errors().size(), 1u);

    // The next action starts afresh.
    ran.clear();
    unsetenv("QUELMARCH_SCRIPT_LINE_LIMIT");
    EXPECT_EQ(ScriptLineLimit(), kDefaultScriptLineLimit);
    platform::Guarded(RunStartScript);
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "2", "3", "4"}));
}

// A script line is read up to a bound; a longer one is the file's error at
// that line, and its text reaches no box.
TEST_F(InterpreterTest, AHugeLineIsAnErrorOfItsFile) {
    const std::string huge = "IF " + std::string(1'000'000, 'A');
    WriteScript("huge", "MSG before\r\n" + huge + "\r\nMSG after\r\n");
    WriteScript("fits", "MSG " + std::string(kMaxScriptLineLength - 4, 'B') + "\r\n");
    RunScriptLine("EXTERNAL huge");
    RunScriptLine("EXTERNAL fits");
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0], "before");
    EXPECT_EQ(ran[1].size(), kMaxScriptLineLength - 4);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The External Script File: " + ScriptPath("huge") +
                                       ", has an error at line 2, please check!"});
}

TEST_F(InterpreterTest, FileNameIgnoresCaseOfLetters) {
    WriteScript("Intro.TXT", "MSG found\r\n");
    RunScriptLine("EXTERNAL intro.txt");
    EXPECT_EQ(ran, std::vector<std::string>{"found"});
}

}  // namespace
