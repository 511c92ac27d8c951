// The way into the game: the title window's store, sign-in and creation.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/windows/application.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/newplayer.h"
#include "quelplay/signin.h"
#include "tests/quelplay/startup_fixture.h"

namespace {

// Some cases work in the game folder, as the title track asks: each gives the
// working folder back, since the folder goes with the case.
class StartUp : public StartedGame {
protected:
    // TearDown runs before the fixture's members are destroyed, so the process has left the
    // temporary folder by the time that folder goes.
    void TearDown() override { std::filesystem::current_path(working_); }

private:
    // Taken while the fixture is constructed, before a test body can change the working folder.
    const std::filesystem::path working_ = std::filesystem::current_path();
};

// Fills the sign-in boxes directly, whether or not the window is showing. The creation tests call
// it too, because CreateNewPlayer takes the new player's name and password from these same boxes.
void TypeSignIn(const std::string& name, const std::string& password) {
    signin->login->SetText(name);
    signin->pass->SetText(password);
}

// The title track is found relative to the working folder.
void TitleTrackInWorkingFolder(const quel::test::GameFolder& folder) {
    // copy_file makes no parent folders, so this one has to exist first.
    std::filesystem::create_directories(folder.Sub("music"));
    std::filesystem::copy_file(std::string(QUEL_GAME_DIR) + "/music/title.mid",
                               folder.Sub("music/title.mid"));
    // Changed only after the copy, so that a relative QUEL_GAME_DIR would still be resolved from
    // the folder the run began in.
    std::filesystem::current_path(folder.path());
}

TEST_F(StartUp, TitleShowCreatesAFreeStoreWhenNoneExists) {
    TitleTrackInWorkingFolder(folder);
    // Making the windows in SetUp must not have written a store, or the checks below would prove
    // nothing about Show.
    ASSERT_FALSE(platform::FileExists(StorePath()));
    Form1->Show();
    EXPECT_TRUE(dialogs.Errors().empty());
    EXPECT_TRUE(Form1->music->IsPlaying());
    const auto bytes = quel::test::ReadBytes(StorePath());
    // 200 slots of 1216 bytes each. The size is asserted because the loop reads as far as byte 199
    // * 1216 + 18 = 242002.
    ASSERT_EQ(bytes.size(), 243200u);
    for (int slot = 1; slot <= 200; ++slot) {
        EXPECT_EQ(players[slot].name.Get(), "[NONE]");
        // A name is stored with its length in the byte before its text, and "[NONE]" has 6
        // characters. Slot 1 has that byte at 18, slot 2 at 1234.
        EXPECT_EQ(bytes[size_t(slot - 1) * 1216 + 18], 6);
    }
}

TEST_F(StartUp, WithoutTheTitleTrackTheErrorIsShownAndTheStoreWaits) {
    // The folder has no music in it here. With one error shown and no store written, the track
    // must be dealt with before the store is created.
    std::filesystem::current_path(folder.path());
    Form1->Show();
    EXPECT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_FALSE(platform::FileExists(StorePath()));
}

TEST_F(StartUp, TheTitleTrackLoops) {
    TitleTrackInWorkingFolder(folder);
    Form1->Show();
    // Renders exactly one full pass. A track played once would have stopped by now, while a
    // looping one is still playing and its position has wrapped to below the length.
    Form1->music->Render(Form1->music->Length());
    EXPECT_TRUE(Form1->music->IsPlaying());
    EXPECT_LT(Form1->music->Position(), Form1->music->Length());
}

TEST_F(StartUp, TitleShowKeepsAnExistingStore) {
    TitleTrackInWorkingFolder(folder);
    UseSlots({3});
    Form1->Show();
    // UseSlots left Player3 in memory as well as in the file. Emptying the memory copy and
    // resetting its age means the name checked below can only have come from the file.
    ClearPlayerStore();
    playerstoreage = {};
    ASSERT_TRUE(RefreshPlayerStore());
    EXPECT_EQ(players[3].name.Get(), "Player3");
}

TEST_F(StartUp, WrongPasswordKeepsTheSignInWindow) {
    UseSlots({1});
    signin->Show();
    TypeSignIn("Player1", "wrong");
    SignIn();
    // The whole list is compared, so a second message would fail this as well.
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"Ain't thou player supposed to know thy password"});
    EXPECT_TRUE(signin->Visible());
    EXPECT_FALSE(gamefrm->Visible());
    // 0 means that nobody has signed in.
    EXPECT_EQ(currentplayer, 0);
}

TEST_F(StartUp, RightPasswordEntersTheGame) {
    UseSlots({1, 2});
    signin->Show();
    TypeSignIn("Player2", "pw");
    SignIn();
    // Other messages may appear on the way in; only one about the password would mean that the
    // sign-in was refused.
    for (const std::string& m : dialogs.Messages())
        EXPECT_EQ(m.find("password"), std::string::npos);
    EXPECT_EQ(currentplayer, 2);
    EXPECT_TRUE(gamefrm->Visible());
}

TEST_F(StartUp, EnterInThePasswordBoxSignsInButNotOtherKeys) {
    UseSlots({1});
    TypeSignIn("Player1", "pw");
    char key = 'a';
    // The handler is called directly, so the window need not be shown. 13 is the carriage return
    // that Enter sends.
    signin->passKeyPress(key);
    EXPECT_EQ(currentplayer, 0);
    key = 13;
    signin->passKeyPress(key);
    EXPECT_EQ(currentplayer, 1);
}

TEST_F(StartUp, NameDifferingInCaseCreatesANewPlayerWithTheNameAsTyped) {
    UseSlots({1});
    signin->Show();
    TypeSignIn("PLAYER1", "pw");
    SignIn();
    // Names are matched exactly, so "PLAYER1" is unknown although "Player1" exists, and sign-in
    // gives way to the creation window.
    EXPECT_FALSE(signin->Visible());
    ASSERT_TRUE(newplayer->Visible());
    CreateNewPlayer();
    EXPECT_EQ(currentplayer, 2);
    EXPECT_EQ(players[2].name.Get(), "PLAYER1");
    // 4 and 5 are the positions at which the fixture put CLOTH and STICK in the world object file.
    EXPECT_EQ(players[2].armournum, 4);
    EXPECT_EQ(players[2].weaponnum, 5);
    EXPECT_TRUE(gamefrm->Visible());
    // The record is in the file, not only in memory.
    const auto bytes = quel::test::ReadBytes(StorePath());
    // Slot 2's record starts at byte 1216 and its name text 19 bytes further on, at 1235.
    EXPECT_EQ(std::string(&bytes[1216 + 19], 7), "PLAYER1");
}

TEST_F(StartUp, LongPasswordIsStoredCutAndOnlyItsFirstEightSignIn) {
    TypeSignIn("Mira", "0123456789");
    newplayer->Show();
    CreateNewPlayer();
    ASSERT_EQ(currentplayer, 1);
    // Ten characters were typed and eight are kept.
    EXPECT_EQ(players[1].password.Get(), "01234567");

    // Puts the game back to nobody signed in, so that the attempts below start from outside.
    currentplayer = 0;
    gamefrm->Hide();
    TypeSignIn("Mira", "0123456789");
    // What is typed is compared uncut, so the ten characters do not match the eight in the store.
    SignIn();
    EXPECT_EQ(currentplayer, 0);
    TypeSignIn("Mira", "01234567");
    SignIn();
    EXPECT_EQ(currentplayer, 1);
}

TEST_F(StartUp, FemaleChoiceGivesGenderFAndTheFirstFemalePicture) {
    newplayer->Show();
    newplayer->Gender->SetItemIndex(1);  // raises GenderClick as a click does
    EXPECT_EQ(newplayer->playertile->Items(),
              (std::vector<std::string>{"female1", "female2", "female3"}));
    TypeSignIn("Eda", "x");
    newplayer->Button1Click();
    ASSERT_EQ(currentplayer, 1);
    EXPECT_EQ(players[1].gender.Get(), "F");
    // No picture was picked, so the first item of the female list is used, with ".bmp" added to
    // it.
    EXPECT_EQ(players[1].picture.Get(), "female1.bmp");

    // Changing back replaces the whole list and selects its first item again.
    newplayer->Gender->SetItemIndex(0);
    EXPECT_EQ(newplayer->playertile->Items(),
              (std::vector<std::string>{"male1", "male2", "male3"}));
    EXPECT_EQ(newplayer->playertile->ItemIndex(), 0);
}

TEST_F(StartUp, NoRoomWhenSlotsOneTo199AreUsedEvenWithSlot200Free) {
    ClearPlayerStore();
    // A slot counts as used once its name is no longer "[NONE]"; the other fields can stay as they
    // were cleared.
    for (int s = 1; s <= 199; ++s) players[s].name = "P" + std::to_string(s);
    ASSERT_TRUE(SavePlayerStore());
    newplayer->Show();
    TypeSignIn("Late", "x");
    CreateNewPlayer();
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{
                  "Sorry but there are too many people in the Quelmarch at the moment"});
    // The failed search for a slot leaves -1 here, not the 0 of nobody signed in.
    EXPECT_EQ(currentplayer, -1);
    EXPECT_TRUE(newplayer->Visible());
    EXPECT_EQ(players[200].name.Get(), "[NONE]");
}

TEST_F(StartUp, QuickSignInUsesTheSettingAndCreatesThatPlayer) {
    setenv("QUELMARCH_QUICK_SIGNIN", "tester", 1);
    signin->Show();
    signin->Label1Click();
    ASSERT_TRUE(newplayer->Visible());
    CreateNewPlayer();
    EXPECT_EQ(players[1].name.Get(), "tester");
    // The one word serves as both name and password.
    EXPECT_EQ(players[1].password.Get(), "tester");
}

TEST_F(StartUp, QuickSignInWithALongWordSignsInAgainAfterCreation) {
    // Longer than the password the store keeps, within the name box's 12.
    setenv("QUELMARCH_QUICK_SIGNIN", "wanderer1234", 1);
    signin->Show();
    signin->Label1Click();
    ASSERT_TRUE(newplayer->Visible());
    CreateNewPlayer();
    // Kept so that the second sign-in can be shown to reach this same player and not another new
    // one.
    const int32_t created = currentplayer;
    ASSERT_GE(created, 1);

    currentplayer = 0;
    gamefrm->Hide();
    signin->Show();
    // The store holds only "wanderer", the first eight characters. The quick way in must allow for
    // that, unlike a typed password, which is refused when it is too long.
    signin->Label1Click();
    for (const std::string& m : dialogs.Messages())
        EXPECT_EQ(m.find("password"), std::string::npos);
    EXPECT_EQ(currentplayer, created);
    EXPECT_TRUE(gamefrm->Visible());
}

TEST_F(StartUp, QuickSignInDefaultsToKiv) {
    // The environment belongs to the whole process, so a word set by another case or by the caller
    // has to go before the default can show.
    unsetenv("QUELMARCH_QUICK_SIGNIN");
    EXPECT_EQ(QuickSignInWord(), "kiv");
}

// "[NONE]" is the mark of a free slot: neither way into the game takes it.
class FreeSlotName : public StartedGame, public ::testing::WithParamInterface<bool> {};

TEST_P(FreeSlotName, IsRefusedWithAPlainMessage) {
    // Slot 1 is taken, so slot 2 is where a creation would go.
    UseSlots({1});
    TypeSignIn("[NONE]", "");
    if (GetParam()) {
        SignIn();
    } else {
        newplayer->Show();
        CreateNewPlayer();
    }
    // Asserted because the next line reads the first message.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].find("[NONE]"), std::string::npos);
    EXPECT_EQ(currentplayer, 0);
    EXPECT_FALSE(gamefrm->Visible());
    EXPECT_EQ(players[2].name.Get(), "[NONE]");
}

INSTANTIATE_TEST_SUITE_P(Ways, FreeSlotName, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SignIn" : "Creation"; });

TEST_F(StartUp, CreationWithoutItsWorldLeavesNoPlayerAndCanBeTriedAgain) {
    // Removed after SetUp, so the windows already exist and only the creation misses the file.
    platform::DeleteFile(folder.Sub("Quelplay.wof"));
    UseSlots({});
    TypeSignIn("Hopeful", "x");
    newplayer->Show();
    // Guarded turns the failure of the click into an entry in dialogs.Errors(), which is counted
    // next.
    platform::Guarded([] { newplayer->Button1Click(); });
    ASSERT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_NE(dialogs.Errors()[0].find("Quelplay.wof"), std::string::npos) << dialogs.Errors()[0];
    EXPECT_FALSE(gamefrm->Visible());
    EXPECT_EQ(players[1].name.Get(), "[NONE]");
    EXPECT_EQ(currentplayer, 0);
    // The file is checked as well as the memory: bytes 19 to 24 are the name in slot 1.
    const auto bytes = quel::test::ReadBytes(StorePath());
    EXPECT_EQ(std::string(&bytes[19], 6), "[NONE]");
}

TEST_F(StartUp, CreationWithADamagedMonsterFileWritesNoRecord) {
    quel::test::WriteBytes(folder.Sub("mondb.dat"), std::vector<char>(100, 0));
    UseSlots({});
    TypeSignIn("Hopeful", "x");
    newplayer->Show();
    platform::Guarded([] { newplayer->Button1Click(); });
    EXPECT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_FALSE(gamefrm->Visible());
    const auto bytes = quel::test::ReadBytes(StorePath());
    EXPECT_EQ(std::string(&bytes[19], 6), "[NONE]");
    // A second try after the file is mended makes exactly one player.
    platform::DeleteFile(folder.Sub("mondb.dat"));
    // The typed name is still in the boxes. The player must land in slot 1 with slot 2 still free,
    // which shows that the failed try used up nothing.
    newplayer->Button1Click();
    EXPECT_EQ(FindPlayer("Hopeful"), 1);
    EXPECT_EQ(players[2].name.Get(), "[NONE]");
}

// Files of the shared folder that are damaged or not files at all: creation
// stops with one message naming the file, says nothing about room, makes no
// player, and never waits on the file (a named pipe would block an open).
struct HostileFile {
    // Ends up as the last part of the test's name, so it has to be unique and free of spaces.
    const char* name;
    const char* file;  // in the game folder
    bool pipe;         // a named pipe; else 1000 bytes of zeros
};
// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const HostileFile& c, std::ostream* os) {
    *os << c.name;
}

class CreationWithAHostileFile : public StartedGame,
                                 public ::testing::WithParamInterface<HostileFile> {};

TEST_P(CreationWithAHostileFile, StopsWithOneMessageNamingTheFile) {
    alarm(30);  // a blocked open fails the test instead of hanging it
    const HostileFile& c = GetParam();
    // Saved while the files are still good; the bad one takes its place afterwards.
    UseSlots({});
    // UseSlots has just written the store, and mkfifo fails on a path that exists. Removing a file
    // that is not there, such as mondb.dat, is no error.
    std::filesystem::remove(folder.Sub(c.file));
    if (c.pipe) {
        ASSERT_EQ(mkfifo(folder.Sub(c.file).c_str(), 0644), 0);
    } else {
        quel::test::WriteBytes(folder.Sub(c.file), std::vector<char>(1000, 0));
    }
    // Without this the store in memory could pass for current and the bad file go unread.
    playerstoreage = {};
    TypeSignIn("Hopeful", "x");
    newplayer->Show();
    platform::Guarded([] { newplayer->Button1Click(); });

    // A failure may be told as a message or as an error, so both are gathered and together must
    // come to one.
    std::vector<std::string> told = dialogs.Messages();
    for (const std::string& e : dialogs.Errors()) told.push_back(e);
    ASSERT_EQ(told.size(), 1u);
    // Only the last part of the path is looked for, "crunch.dat" for "DATA/crunch.dat".
    EXPECT_NE(told[0].find(std::filesystem::path(c.file).filename().string()), std::string::npos)
        << told[0];
    // A store that cannot be read must not be taken for a full one.
    EXPECT_EQ(told[0].find("too many people"), std::string::npos);
    EXPECT_FALSE(gamefrm->Visible());
    EXPECT_EQ(currentplayer, 0);
    EXPECT_EQ(FindPlayer("Hopeful"), -1);
    // Cancels the alarm, which would otherwise end the process during a later test.
    alarm(0);
}

// Three cases are pipes. The last is an ordinary file of 1000 bytes, less than a single 1216-byte
// record.
INSTANTIATE_TEST_SUITE_P(Files, CreationWithAHostileFile,
                         ::testing::Values(HostileFile{"WorldIsAPipe", "Quelplay.wof", true},
                                           HostileFile{"MonstersArePipe", "mondb.dat", true},
                                           HostileFile{"StoreIsAPipe", "DATA/crunch.dat", true},
                                           HostileFile{"StoreIsShort", "DATA/crunch.dat", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
