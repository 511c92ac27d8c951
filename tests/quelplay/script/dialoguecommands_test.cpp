/*
 * Runs script lines that open windows, wait for keys or play music, and checks what the player
 * sees and what state is left behind. A command that waits does not return until its wait ends, so
 * a test first hands AnswerWaits a callback that plays the player's part while the command is
 * waiting, and only then runs the lines. Answers for dialog boxes are likewise queued in dialogs
 * beforehand and used up in order. Many tests end by checking that the shared flags waitingforkey
 * and choiceopen, and the game window's enabled state, are back to normal.
 */
#include "quelplay/script/dialoguecommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/errors.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/mailwriter.h"
#include "quelplay/news.h"
#include "quelplay/rankings.h"
#include "quelplay/script/script_world.h"
#include "quelplay/script/variables.h"

namespace {

using quel::test::ScriptWorld;
using Dialogue = ScriptWorld;

// --- Talk and pause ---------------------------------------------------------------

struct TalkCase {
    // Becomes the suffix of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* line;
    const char* shown;
    QColor background;
    // Expected place of the label in the game window, in pixels; the cases work it out from
    // squares of 30 pixels.
    int left;
    int top;
};

// Joins the script fixture with a parameter, so every case starts in a fresh world.
class Talk : public ScriptWorld, public ::testing::WithParamInterface<TalkCase> {};

TEST_P(Talk, ShowsTheLabelUntilEnter) {
    const TalkCase& c = GetParam();
    // Position and last position differ, so the label's place tells which one a command used.
    // ITALK expects 5 * 30, 7 * 30 = 150, 210, which is lastx, lasty. TALK expects 4 * 30 = 120
    // across, from posx, and 5 * 30 - 5 = 145 down, which is one square above posy less 5 pixels.
    Me().posx = 4;
    Me().posy = 6;
    Me().lastx = 5;
    Me().lasty = 7;
    platform::Label* label = GameWindow()->talklabel;
    bool seen = false;
    AnswerWaits([&] {
        // Calls made while no key is awaited are ignored, so seen is set only from what the label
        // shows during the wait.
        if (!waitingforkey) return;
        // Everything about the label is compared here, during the wait, because it is hidden again
        // once the command returns.
        seen = label->isVisibleTo(GameWindow()) && label->Caption() == c.shown &&
               label->x() == c.left && label->y() == c.top &&
               label->palette().color(QPalette::Window) == c.background;
        waitingforkey = false;  // Enter in the game window
    });
    // The SET line after the talk shows that the script goes on once the key has come.
    Run({c.line, "SET 1 after"});
    EXPECT_TRUE(seen);
    EXPECT_FALSE(label->isVisibleTo(GameWindow()));
    EXPECT_FALSE(waitingforkey);
    EXPECT_EQ(GetVar("1"), "after");
}

// GoogleTest finds this by the argument's type and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const TalkCase& c, std::ostream* os) {
    *os << c.name;
}

// Without quotes only the first word is the text, so TALK Hello there shows "Hello". TALK with no
// text still shows an empty label and waits.
INSTANTIATE_TEST_SUITE_P(Lines, Talk,
                         ::testing::Values(TalkCase{"Talk", "TALK \"Hello there\"", "Hello there",
                                                    QColor(128, 0, 0), 4 * 30, 5 * 30 - 5},
                                           TalkCase{"TalkOneWord", "TALK Hello there", "Hello",
                                                    QColor(128, 0, 0), 4 * 30, 5 * 30 - 5},
                                           TalkCase{"ITalk", "ITALK \"Who goes?\"", "Who goes?",
                                                    QColor(0, 0, 255), 5 * 30, 7 * 30},
                                           TalkCase{"Empty", "TALK", "", QColor(128, 0, 0), 4 * 30,
                                                    5 * 30 - 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogue, PauseWaitsForEnter) {
    int turns = 0;
    AnswerWaits([&] {
        // The flag is left set for the first two turns and cleared on the third, so a PAUSE that
        // returned by itself would leave turns below 3.
        if (waitingforkey && ++turns == 3) waitingforkey = false;
    });
    Run({"PAUSE"});
    EXPECT_EQ(turns, 3);
    EXPECT_FALSE(waitingforkey);
}

TEST_F(Dialogue, WaitsEndWhenTheProgramCloses) {
    // Closing the program in the middle of a wait must raise out of the command, yet still clear
    // the flag and hide the label on the way.
    AnswerWaits([] { platform::Terminate(); });
    EXPECT_THROW(RunScriptLine("TALK bye"), platform::ProgramClosingException);
    EXPECT_FALSE(waitingforkey);
    EXPECT_FALSE(GameWindow()->talklabel->isVisibleTo(GameWindow()));
    // The program is still closing, so a further wait ends with the same exception.
    EXPECT_THROW(RunScriptLine("PAUSE"), platform::ProgramClosingException);
    EXPECT_FALSE(waitingforkey);
}

// --- Prompt and the message log -----------------------------------------------------

TEST_F(Dialogue, PromptStoresTheAnswerOnlyOnOk) {
    // Three answers for the three prompts below: cancelled, accepted while empty, and accepted
    // with "Bob".
    dialogs.Cancel().Type("").Type("Bob");
    Run({"SET 1 before", "PROMPT \"Thy name?\" stranger 1"});
    EXPECT_EQ(GetVar("1"), "before");
    // An accepted empty answer is stored and a cancelled one is not; SUCCESSFULPROMPT is how a
    // script tells the two apart.
    EXPECT_EQ(GetVar("SUCCESSFULPROMPT"), "FALSE");
    EXPECT_EQ(dialogs.shown().back().caption, "You take out your pen");
    EXPECT_EQ(dialogs.shown().back().text, "Thy name?");
    Run({"PROMPT \"Thy name?\" stranger 1"});
    EXPECT_EQ(GetVar("1"), "");
    EXPECT_EQ(GetVar("SUCCESSFULPROMPT"), "TRUE");
    // The arguments are the question, the default answer and the number of the variable to fill.
    Run({"PROMPT q d 1"});
    EXPECT_EQ(GetVar("1"), "Bob");
}

TEST_F(Dialogue, MsgAddsALineInItsColour) {
    Run({"MSG \"Beware the pond\" 12"});
    EXPECT_EQ(GameWindow()->msgline5->Caption(), "Beware the pond");
    EXPECT_EQ(FontColour(*GameWindow()->msgline5), QColor(255, 0, 0));
    // Without a colour the number conversion fails before the log is touched, so the earlier line
    // still stands.
    EXPECT_THROW(RunScriptLine("MSG unseen"), platform::ConvertError);
    EXPECT_EQ(GameWindow()->msgline5->Caption(), "Beware the pond");
}

// --- Choice lists -------------------------------------------------------------------

TEST_F(Dialogue, TheChosenEntrysLineRuns) {
    bool firstselected = false;
    AnswerWaits([&] {
        if (!choicefrm->Visible()) return;
        // Read before the selection is moved, to show that the list opens with its first entry
        // selected.
        firstselected = choicefrm->choicebox->ItemIndex() == 0;
        choicefrm->choicebox->SetItemIndex(1);
        // 13 is the key code of Enter, which takes the selected entry and ends the wait.
        int enter = 13;
        choicefrm->choiceboxKeyDown(enter, {});
    });
    // Entry 1, counted from 0, is Sword, so only its SETWEAPON line runs. The entry Nothing
    // carries no line to run.
    Run({"CHOICE \"What will it be?\"", "ITEM Ale \"SET 1 ale\"", "ITEM Sword \"SETWEAPON Sword\"",
         "ITEM Nothing", "ENDCHOICE"});
    EXPECT_TRUE(firstselected);
    EXPECT_EQ(Me().weaponnum, quel::test::kSword);
    EXPECT_EQ(choicefrm->choicetitle->Caption(), "What will it be?");
    EXPECT_FALSE(choiceopen);
    EXPECT_FALSE(choicefrm->Visible());
    EXPECT_TRUE(GameWindow()->Enabled());
}

TEST_F(Dialogue, AChoiceListHiddenOtherwiseTakesTheSelectedEntry) {
    AnswerWaits([&] {
        // Hiding the window without a key also ends the wait. The selection is still on the first
        // entry, so "SET 1 one" runs.
        if (choicefrm->Visible()) choicefrm->Hide();
    });
    Run({"CHOICE Pick", "ITEM One \"SET 1 one\"", "ITEM Two \"SET 1 two\"", "ENDCHOICE"});
    EXPECT_EQ(GetVar("1"), "one");
    EXPECT_TRUE(GameWindow()->Enabled());
    EXPECT_FALSE(choiceopen);
}

TEST_F(Dialogue, ChoiceCommandsOutOfPlaceAreTold) {
    // Each misplaced command gives one message and is otherwise ignored: an ITEM and an ENDCHOICE
    // with no list open, then a CHOICE inside an open one.
    Run({"ITEM stray", "ENDCHOICE", "CHOICE First", "ITEM A \"SET 1 a\"", "CHOICE Second"});
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{
                  "ITEM command must follow a choice command and be before a ENDCHOICE command",
                  "ENDCHOICE command, but no CHOICE or ITEM Command",
                  "One CHOICE command per CHOICE Block"}));
    EXPECT_EQ(choicefrm->choicetitle->Caption(), "First");
    EXPECT_EQ(choicefrm->choicebox->Count(), 1);
    // No ENDCHOICE followed the first CHOICE, so its list is still open, with its title and single
    // entry untouched.
    EXPECT_TRUE(choiceopen);
}

TEST_F(Dialogue, AnEmptyChoiceListRaisesTheListIndexError) {
    AnswerWaits([] {
        int enter = 13;
        if (choicefrm->Visible()) choicefrm->choiceboxKeyDown(enter, {});
    });
    Run({"CHOICE Nothing"});
    // With no entry to take, the error comes from ENDCHOICE and not from CHOICE. The list must
    // still be closed and the game window enabled, or the player would be locked out.
    EXPECT_THROW(RunScriptLine("ENDCHOICE"), platform::ListIndexError);
    EXPECT_FALSE(choiceopen);
    EXPECT_TRUE(GameWindow()->Enabled());
}

// --- Other windows -------------------------------------------------------------------

TEST_F(Dialogue, NewsOffersTodayThenYesterday) {
    quel::test::WriteText(game.Sub("DATA/YNEWS.TXT"), "A dragon was seen\r\n");
    // Declining both questions opens no news window.
    dialogs.Cancel().Cancel();
    Run({"NEWS"});
    EXPECT_FALSE(newsfrm->Visible());
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, "Do you want to see today's news?");
    EXPECT_EQ(dialogs.shown()[1].text, "Do you want to see yesterdays's news?");
    EXPECT_EQ(dialogs.shown()[1].caption, "Question");

    // Declining today's news and accepting yesterday's shows the text written to YNEWS.TXT above.
    dialogs.Cancel().Ok();
    Run({"NEWS"});
    EXPECT_TRUE(newsfrm->Visible());
    EXPECT_EQ(newsfrm->line(1)->Caption(), "A dragon was seen");
}

TEST_F(Dialogue, RankingsWaitUntilHidden) {
    bool shown = false;
    AnswerWaits([&] {
        if (PlayerRankings->Visible()) {
            // Set only while the window is open, since after SHOWRANKINGS returns it is already
            // hidden.
            shown = true;
            char enter = 13;
            PlayerRankings->rankgridKeyPress(enter);
        }
    });
    Run({"SHOWRANKINGS"});
    EXPECT_TRUE(shown);
    EXPECT_FALSE(PlayerRankings->Visible());
}

TEST_F(Dialogue, PostMsgDoesNotWait) {
    // No wait is answered here: the MSG line runs while the letter window is still open and the
    // game window disabled.
    Run({"POSTMSG", "MSG \"Letter paper out\" 14"});
    EXPECT_TRUE(postmsgfrm->Visible());
    EXPECT_FALSE(GameWindow()->Enabled());
    EXPECT_EQ(GameWindow()->msgline5->Caption(), "Letter paper out");
}

TEST_F(Dialogue, ReadMsgWithNoMailTellsAndGivesTheWindowBack) {
    Run({"READMSG"});
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"No messages for Player1"}));
    EXPECT_TRUE(GameWindow()->Enabled());
}

// --- Music ---------------------------------------------------------------------------

TEST_F(Dialogue, MusicPlaysFromTheMusicFolderAndKeepsTheTrackPlaying) {
    // A real track of the game is copied in under another name, so that the player can open it.
    // The script gives only "inn"; the folder and the .MID ending are added by the command.
    std::filesystem::copy_file(std::string(QUEL_GAME_DIR) + "/music/title.mid",
                               game.Sub("MUSIC/inn.MID"));
    platform::MediaPlayer* music = Form1->music;
    Run({"MUSIC inn"});
    EXPECT_EQ(music->FileName(), platform::ProgramFolder() + "\\MUSIC\\inn.MID");
    EXPECT_TRUE(music->IsPlaying());
    // The same track, in any case, is not opened again: with its file gone
    // an opening would fail.
    std::filesystem::remove(game.Sub("MUSIC/inn.MID"));
    EXPECT_NO_THROW(Run({"MUSIC inn", "MUSIC INN MID", "music Inn mid"}));
    EXPECT_TRUE(music->IsPlaying());

    // The name is set before the file is opened and stays set when opening fails. The second MUSIC
    // gone therefore counts as the same track and opens nothing.
    EXPECT_THROW(RunScriptLine("MUSIC gone"), platform::DeviceError);
    EXPECT_NO_THROW(RunScriptLine("MUSIC gone"));  // its name is already set
    quel::test::WriteText(game.Sub("../tune.MID"), "MThd");
    EXPECT_THROW(RunScriptLine("MUSIC ../tune"), platform::DeviceError);
    EXPECT_THROW(RunScriptLine("MUSIC \"\""), platform::DeviceError);
}

}  // namespace
