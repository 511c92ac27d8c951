// The monster editor's window as an author uses it: adding, showing, updating,
// deleting, resetting, choosing pictures and leaving, with mondb.dat in a
// temporary game folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/core/text.h"
#include "platform/windows/application.h"

using namespace quelbeast;
using quel::test::FileSize;
using quel::test::ReadBytes;

namespace {

// Works the editor through its own buttons, with answers to its dialogs queued beforehand. A test
// that calls WriteDatabase before Open starts from reset slots. One that does not starts with no
// mondb.dat, so its slots hold zeros and name no picture.
class Editor : public quel::test::EditorTest {
public:
    // Reset slots name default.bmp, so it must exist or showing such a monster would add an error
    // box.
    void SetUp() override { WritePicture(game.Sub("default.bmp"), Qt::red); }

    // Add Monster answered with name.
    void Add(const std::string& name) {
        // The answer has to be queued before the click, because the input box opens and takes it
        // while the click is being handled.
        boxes.Type(name);
        w->Button1->click();
    }
    std::vector<std::string> Listed() const { return w->namelist->Items(); }
    // Gives an empty string when no entry is selected, which the list reports as a negative index.
    std::string Selected() const {
        const int i = w->namelist->ItemIndex();
        return i < 0 ? "" : w->namelist->Item(i);
    }
};

TEST_F(Editor, StartsWithTheDatabaseListedAndNoMonsterShown) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[4].monstername.Set("Rat");
        t[2].monstername.Set("Bat");
    });
    Open();
    EXPECT_EQ(w->Caption(), "Monster Editor");
    // The expected order follows the slots: 2 comes before 4, although slot 4 was filled first.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Bat", "Rat"}));
    EXPECT_EQ(w->namelist->ItemIndex(), -1);
    // Until a monster is shown, the controls keep their starting texts, which here are their own
    // names.
    EXPECT_EQ(w->namebox->Text(), "namebox");
    EXPECT_EQ(w->commands->Lines(), std::vector<std::string>{"commands"});
    EXPECT_TRUE(w->specialattackname->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Editor, AddedMonstersFillTheResetTableFromTheEndAndTheNewestListsFirst) {
    WriteDatabase([](formats::TMonsterTable&) {});
    Open();
    Add("Slime");
    EXPECT_EQ(monsterdb[1000].monstername.Get(), "Slime");
    Add("Ogre");
    EXPECT_EQ(monsterdb[999].monstername.Get(), "Ogre");
    // Slots are taken from 1000 downwards and listed upwards, so Ogre in slot 999 stands before
    // Slime in slot 1000.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ogre", "Slime"}));
    EXPECT_EQ(Selected(), "Ogre");
    // The new monster is shown with what its slot held: the defaults.
    EXPECT_EQ(w->namebox->Text(), "Ogre");
    EXPECT_EQ(w->tilefile->Text(), "default.bmp");
    EXPECT_EQ(w->hp->Text(), "5");
    EXPECT_EQ(w->maxlevel->Text(), "20");
    EXPECT_FALSE(w->tile->picture().IsEmpty());
    EXPECT_TRUE(boxes.Messages().empty());
    // Memory only until the database is next written.
    std::vector<char> file = ReadBytes(DatabasePath());
    // Byte 999 * 12700 begins the record of slot 1000. It is still 0 in the file, although the
    // table in memory now names that slot Slime.
    EXPECT_EQ(file[999 * 12700], 0);
}

TEST_F(Editor, AddedNameIsCutTo50AndStillShownThoughTheListSelectsNone) {
    Open();
    // No database was written, so the slots hold zeros until this call gives them their defaults,
    // the picture name among them.
    ResetMonsters();
    const std::string long_name(60, 'n');
    Add(long_name);
    EXPECT_EQ(monsterdb[1000].monstername.Get(), std::string(50, 'n'));
    // The listed name has 50 letters and the typed one 60, so no entry matches and nothing is
    // selected. The name box is filled from the slot all the same.
    EXPECT_EQ(w->namelist->ItemIndex(), -1);
    EXPECT_EQ(w->namebox->Text(), std::string(50, 'n'));
}

TEST_F(Editor, AddSelectsTheFirstEntryOfTheNameWhateverItsCase) {
    WriteDatabase([](formats::TMonsterTable& t) { t[1].monstername.Set("WOLF"); });
    Open();
    Add("wolf");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"WOLF", "wolf"}));
    // Selection goes by name without regard to case, so it stops at WOLF from slot 1. The name box
    // shows the new monster in slot 1000, so the list and the fields may differ here.
    EXPECT_EQ(w->namelist->ItemIndex(), 0);
    EXPECT_EQ(w->namebox->Text(), "wolf");
}

TEST_F(Editor, AddIntoADeletedSlotKeepsItsOldFieldsUnderTheNewName) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[1000].monstername.Set("Old");
        t[1000].tilefile.Set("old.bmp");
        t[1000].str = 42;
        t[1000].commands[1].Set("NEWS old one died");
    });
    WritePicture(game.Sub("old.bmp"), Qt::blue);
    Open();
    ClickName("Old");
    boxes.Ok();
    // Delete clears the name and leaves the other fields of the slot alone, which the Add below
    // makes visible.
    w->Button2->click();
    EXPECT_TRUE(Listed().empty());
    // Slot 1000 is again the highest free slot, so New lands in it and takes over the old picture,
    // strength and script.
    Add("New");
    EXPECT_EQ(w->tilefile->Text(), "old.bmp");
    EXPECT_EQ(w->str->Text(), "42");
    EXPECT_EQ(w->commands->Lines(), std::vector<std::string>{"NEWS old one died"});
    EXPECT_EQ(w->tile->picture().Image().pixel(0, 0), QColor(Qt::blue).rgb());
}

TEST_F(Editor, AddInAFullDatabaseOrCancelledChangesNothing) {
    Open();
    Add("Keep");
    boxes.Cancel();
    w->Button1->click();
    EXPECT_EQ(Listed(), std::vector<std::string>{"Keep"});
    // Keep took slot 1000. The cancelled Add must not use up 999.
    EXPECT_EQ(FindFreeMonsterSlot(), 999);

    // With Keep in slot 1000 this names the remaining 999 slots, leaving Add no free one.
    for (int slot = 1; slot <= 999; ++slot) monsterdb[slot].monstername.Set("M");
    w->Button1->click();  // no input box may follow
    EXPECT_EQ(boxes.Messages().back(), "Cannot Place any more monsters in game");
    EXPECT_EQ(boxes.pending(), 0u);
    // Adding works in memory alone, so no database file has appeared.
    EXPECT_FALSE(platform::FileExists(DatabasePath()));
}

TEST_F(Editor, NamesDifferingInCaseAllShowUpdateAndDeleteTheHigherSlot) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[10].monstername.Set("Imp");
        t[10].hp = 10;
        t[20].monstername.Set("IMP");
        t[20].hp = 20;
    });
    Open();
    // Both entries are looked up by name without regard to case and the higher slot wins. Rows 0
    // and 1 therefore both show slot 20, whose hp is 20.
    for (int row : {0, 1}) {
        ClickRow(row);
        EXPECT_EQ(w->hp->Text(), "20") << row;
    }
    ClickRow(0);  // "Imp", the lower slot's own entry
    w->hp->SetText("99");
    w->Button5->click();
    // Update uses the same lookup as the display: the entry clicked came from slot 10, but slot 20
    // takes the 99.
    EXPECT_EQ(monsterdb[20].hp, 99);
    EXPECT_EQ(monsterdb[10].hp, 10);
    // Update refills the list and drops the selection, so the row is clicked again to give Delete
    // a target.
    ClickRow(0);
    boxes.Ok();
    w->Button2->click();
    EXPECT_TRUE(monsterdb[20].monstername.Empty());
    // Slot 20 lost its name and slot 10 kept its own, so the remaining entry is spelled Imp.
    EXPECT_EQ(Listed(), std::vector<std::string>{"Imp"});
}

TEST_F(Editor, DeathScriptShowsWithoutGapsAndUpdateStoresTheMemoLines) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[5].monstername.Set("Ghost");
        t[5].commands[1].Set("A");
        t[5].commands[3].Set("B");
        t[5].commands[50].Set("C");
    });
    Open();
    ClickName("Ghost");
    // Empty commands are left out of the memo, so the lines from places 1, 3 and 50 appear as
    // three neighbours.
    EXPECT_EQ(w->commands->Lines(), (std::vector<std::string>{"A", "B", "C"}));
    // Storing numbers the memo lines from 1 and empties the places after the last line, so B moves
    // from 3 to 2 and C from 50 to 3.
    w->Button5->click();
    EXPECT_EQ(monsterdb[5].commands[1].Get(), "A");
    EXPECT_EQ(monsterdb[5].commands[2].Get(), "B");
    EXPECT_EQ(monsterdb[5].commands[3].Get(), "C");
    for (int i = 4; i <= 50; ++i) EXPECT_TRUE(monsterdb[5].commands[i].Empty()) << i;

    // One line taken out in the memo leaves a two-line script.
    ClickName("Ghost");
    w->commands->SetLines({"A", "C"});
    w->Button5->click();
    EXPECT_EQ(monsterdb[5].commands[2].Get(), "C");
    // Place 3 held C after the first Update. It must be emptied, or the shorter script would end
    // with C twice.
    EXPECT_TRUE(monsterdb[5].commands[3].Empty());
}

TEST_F(Editor, DeathScriptLinesAreTextLinesNotScreenRows) {
    Open();
    Add("Wordy");
    const std::string wide(240, 'w');
    const std::string too_wide(260, 'x');
    // Each line wraps over several rows of the narrow memo.
    w->commands->SetText("NEWS " + wide + "\r\n" + too_wide + "\r\n");
    // Add left the new monster selected, so Update has its target without a click in the list.
    w->Button5->click();
    // A command holds 250 characters. The first line has 5 + 240 = 245 and is stored whole, while
    // the second loses the last 10 of its 260.
    EXPECT_EQ(monsterdb[1000].commands[1].Get(), ("NEWS " + wide).substr(0, 250));
    EXPECT_EQ(monsterdb[1000].commands[2].Get(), too_wide.substr(0, 250));
    // The line break that ends the text does not start a third command.
    EXPECT_TRUE(monsterdb[1000].commands[3].Empty());
}

TEST_F(Editor, DeathScriptOfMoreThan50LinesIsRefusedWhole) {
    Open();
    Add("Talker");
    ClickName("Talker");
    std::vector<std::string> lines;
    for (int i = 1; i <= 51; ++i) lines.push_back("L" + std::to_string(i));
    w->commands->SetLines(lines);
    w->hp->SetText("77");
    // Counting from here keeps boxes shown by the steps above out of the checks below.
    const size_t before = boxes.Messages().size();
    w->Button5->click();
    ASSERT_EQ(boxes.Messages().size(), before + 1);
    EXPECT_NE(boxes.Messages().back().find("at most 50 lines; this one has 51"), std::string::npos);
    // The line count is checked before any field is stored, so the 77 typed into hp is held back
    // together with the script.
    EXPECT_EQ(monsterdb[1000].hp, 0);  // nothing stored
    EXPECT_TRUE(monsterdb[1000].commands[1].Empty());
    EXPECT_EQ(Selected(), "Talker");  // the author can shorten it and try again
    EXPECT_EQ(w->commands->Lines().size(), 51u);

    // Fifty lines, the memo's text ending in a line break, are all kept.
    lines.pop_back();
    // Joins L1 to L50, each followed by a line break. If the break after L50 counted as a further
    // line, the script would be refused again.
    w->commands->SetText([&] {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        return text;
    }());
    w->Button5->click();
    EXPECT_EQ(boxes.Messages().size(), before + 1);
    // The 77 typed before the refusal was still in its edit, so this Update stores it.
    EXPECT_EQ(monsterdb[1000].hp, 77);
    EXPECT_EQ(monsterdb[1000].commands[50].Get(), "L50");
}

TEST_F(Editor, UpdateStoresEveryControlAndCutsTheTexts) {
    WritePicture(game.Sub("a_rather_long_picture_name.bmp"), Qt::green);
    Open();
    Add("Knight");
    ClickName("Knight");
    // The slot is found through the selected list entry and not through this box, so a new text
    // here renames the monster.
    w->namebox->SetText("Black Knight");
    w->tilefile->SetText("a_rather_long_picture_name.bmp");
    w->str->SetText("-3");
    // Number edits take a dollar sign as hexadecimal, so $10 is stored as 16. A leading space and
    // a plus sign are accepted as well.
    w->defence->SetText("$10");
    // The two levels are not compared: a minimum of 30 is stored beside a maximum of 2.
    w->minlevel->SetText("30");
    w->maxlevel->SetText("2");
    w->hasspecial->SetChecked(true);
    w->specialattackname->SetText(std::string(55, 's'));
    w->specialattackpoints->SetText(" 0");
    w->hp->SetText("+12");
    w->canstealinv->SetChecked(true);
    w->canstealwep->SetChecked(false);
    w->Button5->click();
    const formats::TMonster& m = monsterdb[1000];
    EXPECT_EQ(m.monstername.Get(), "Black Knight");
    // The picture name is cut to its first 20 characters, which here takes the extension with it.
    EXPECT_EQ(m.tilefile.Get(), "a_rather_long_pictur");
    EXPECT_EQ(m.str, -3);
    EXPECT_EQ(m.defence, 16);
    EXPECT_EQ(m.minlevel, 30);
    EXPECT_EQ(m.maxlevel, 2);
    EXPECT_EQ(m.hasspecial, 1);
    EXPECT_EQ(m.specialattackname.Get(), std::string(50, 's'));
    EXPECT_EQ(m.specialattackpoints, 0);
    EXPECT_EQ(m.hp, 12);
    EXPECT_EQ(m.canstealinv, 1);
    EXPECT_EQ(m.canstealwep, 0);
    EXPECT_EQ(Listed(), std::vector<std::string>{"Black Knight"});
    // Refilling the list after a successful Update leaves no entry selected. A second Update needs
    // a new click first.
    EXPECT_EQ(w->namelist->ItemIndex(), -1);
}

TEST_F(Editor, UpdateWithTheNameEmptiedFreesTheSlotAndKeepsItsFields) {
    Open();
    Add("Gone");
    ClickName("Gone");
    w->namebox->SetText("");
    w->hp->SetText("9");
    w->Button5->click();
    EXPECT_TRUE(Listed().empty());
    // An empty name is what marks a slot as free. The other fields are stored as usual, so hp
    // takes the 9 and the next Add would find it in slot 1000.
    EXPECT_TRUE(monsterdb[1000].monstername.Empty());
    EXPECT_EQ(monsterdb[1000].hp, 9);
    EXPECT_EQ(FindFreeMonsterSlot(), 1000);
}

TEST_F(Editor, UpdateWithNothingSelectedOnlyRefillsTheList) {
    Open();
    Add("Solo");
    w->hp->SetText("1234");
    // Without a selection Update has no target, even though the fields still show Solo. The 1234
    // in hp is therefore not stored.
    w->namelist->SetItemIndex(-1);
    const size_t errors = boxes.Errors().size();  // the new slot names no picture
    w->Button5->click();
    EXPECT_EQ(monsterdb[1000].hp, 0);
    EXPECT_EQ(Listed(), std::vector<std::string>{"Solo"});
    EXPECT_EQ(boxes.Errors().size(), errors);
}

// A non-number in one number edit stops Update at that field: the fields
// stored before it take their new values, the later ones keep theirs.
TEST_F(Editor, NonNumberStopsUpdateAtItsField) {
    // Pairs an edit of the window with the record field it feeds, through pointers to members, so
    // that one loop can set and check them.
    struct Field {
        const char* name;
        platform::Edit* Tmonedfrm::*edit;
        int32_t formats::TMonster::*value;
    };
    // The rows must stand in the order in which Update stores the fields, because the check below
    // takes a lower index to mean stored earlier.
    const Field fields[] = {
        {"str", &Tmonedfrm::str, &formats::TMonster::str},
        {"defence", &Tmonedfrm::defence, &formats::TMonster::defence},
        {"minlevel", &Tmonedfrm::minlevel, &formats::TMonster::minlevel},
        {"maxlevel", &Tmonedfrm::maxlevel, &formats::TMonster::maxlevel},
        {"specialattackpoints", &Tmonedfrm::specialattackpoints,
         &formats::TMonster::specialattackpoints},
        {"hp", &Tmonedfrm::hp, &formats::TMonster::hp},
    };
    Open();
    Add("Target");
    for (size_t bad = 0; bad < std::size(fields); ++bad) {
        SCOPED_TRACE(fields[bad].name);
        // The round before left 7 in the fields ahead of its bad one. Zeros make it clear what
        // this round stores.
        for (const Field& f : fields) monsterdb[1000].*f.value = 0;
        monsterdb[1000].canstealwep = 0;
        // Showing the monster overwrites the edits, so the click has to come before their texts
        // are set.
        ClickName("Target");
        for (const Field& f : fields) (w->*f.edit)->SetText("7");
        w->canstealwep->SetChecked(true);
        (w->*fields[bad].edit)->SetText("7a");
        const size_t errors = boxes.Errors().size();
        w->Button5->click();
        ASSERT_EQ(boxes.Errors().size(), errors + 1);
        EXPECT_EQ(boxes.Errors().back(), "'7a' is not a valid integer value.");
        for (size_t i = 0; i < std::size(fields); ++i) {
            // With bad at 2 the wrong text is in minlevel: str and defence hold 7, while minlevel
            // and the three fields after it stay 0.
            EXPECT_EQ(monsterdb[1000].*fields[i].value, i < bad ? 7 : 0) << fields[i].name;
        }
        // The check box is stored after the number fields, so it keeps its old value even when hp,
        // the last of them, is the bad one.
        EXPECT_EQ(monsterdb[1000].canstealwep, 0);
        EXPECT_EQ(Selected(), "Target");  // the list was not refilled
    }
}

TEST_F(Editor, ClickOnTheSelectedEntryShowsTheStoredMonsterAgain) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[1].monstername.Set("Rat");
        t[1].hp = 4;
    });
    Open();
    ClickName("Rat");
    w->hp->SetText("400");
    // The entry is already selected, so its index does not change. The click must load the slot
    // again all the same, which drops the unsaved 400.
    ClickName("Rat");
    EXPECT_EQ(w->hp->Text(), "4");
}

TEST_F(Editor, HasSpecialEnablesTheSpecialAttackEdits) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[1].monstername.Set("Plain");
        t[2].monstername.Set("Fiery");
        t[2].hasspecial = 1;
        t[2].specialattackname.Set("Fire");
    });
    Open();
    ClickName("Plain");
    // Showing a monster sets these edits from its hasspecial field. Before the first one is shown
    // they are enabled.
    EXPECT_FALSE(w->specialattackname->isEnabled());
    EXPECT_FALSE(w->specialattackpoints->isEnabled());
    ClickName("Fiery");
    EXPECT_TRUE(w->hasspecial->Checked());
    EXPECT_TRUE(w->specialattackname->isEnabled());
    EXPECT_EQ(w->specialattackname->Text(), "Fire");
    // The click unticks the box, and the edits follow at once, without an Update.
    w->hasspecial->click();
    EXPECT_FALSE(w->specialattackpoints->isEnabled());
}

TEST_F(Editor, MonsterWhosePictureCannotBeShownStillShowsItsOwnValues) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[1].monstername.Set("Seen");
        t[1].hp = 11;
        t[1].commands[1].Set("NEWS seen");
        t[2].monstername.Set("Unseen");
        t[2].tilefile.Set("missing.bmp");
        t[2].hp = 22;
        t[3].monstername.Set("Escaper");
        t[3].tilefile.Set("../default.bmp");
        t[4].monstername.Set("Nameless");
        t[4].tilefile.Clear();
    });
    Open();
    // A monster with a picture, an hp and a script goes first, so that anything left over from it
    // would show under the next one.
    ClickName("Seen");
    ASSERT_FALSE(w->tile->picture().IsEmpty());
    ClickName("Unseen");
    EXPECT_EQ(w->namebox->Text(), "Unseen");
    EXPECT_EQ(w->tilefile->Text(), "missing.bmp");
    EXPECT_EQ(w->hp->Text(), "22");
    EXPECT_TRUE(w->commands->Lines().empty());
    // The picture of Seen is taken away when the new one fails to load, so it cannot pass for that
    // of Unseen.
    EXPECT_TRUE(w->tile->picture().IsEmpty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.Errors()[0].find("missing.bmp"), std::string::npos);

    // A name leading out of the game folder is no picture of it.
    ClickName("Escaper");
    EXPECT_TRUE(w->tile->picture().IsEmpty());
    ClickName("Nameless");
    EXPECT_TRUE(w->tile->picture().IsEmpty());
    // One box for each of the three failures: the missing file, the path out of the folder and the
    // empty name.
    EXPECT_EQ(boxes.Errors().size(), 3u);
    EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(Editor, BrowseTakesTheFileNameAndShowsThePictureOfTheProgramFolder) {
    // The two files named bat.bmp differ in colour, so the pixel checked below tells which folder
    // was read.
    WritePicture(game.Sub("bat.bmp"), Qt::black);
    const std::string elsewhere = game.MakeDir("elsewhere");
    WritePicture(elsewhere + "/bat.bmp", Qt::white);
    WritePicture(elsewhere + "/owl.bmp", Qt::white);
    WriteDatabase([](formats::TMonsterTable&) {});
    Open();
    Add("Bat");
    boxes.Choose(elsewhere + "/bat.bmp");
    w->Button4->click();
    EXPECT_EQ(boxes.shown().back().kind, platform::DialogScript::Kind::OpenPicture);
    // The chosen path loses its folder, and the picture is then looked up by name in the game
    // folder. That is why the pixel is black and not white.
    EXPECT_EQ(w->tilefile->Text(), "bat.bmp");
    EXPECT_EQ(w->tile->picture().Image().pixel(0, 0), QColor(Qt::black).rgb());
    EXPECT_EQ(monsterdb[1000].tilefile.Get(), "default.bmp");  // until Update

    // A picture the program folder lacks: the name is set, then the error box.
    boxes.Choose(elsewhere + "/owl.bmp");
    w->Button4->click();
    EXPECT_EQ(w->tilefile->Text(), "owl.bmp");
    // The black bat is cleared when owl.bmp fails to load, while the edit keeps the new name.
    EXPECT_TRUE(w->tile->picture().IsEmpty());
    EXPECT_EQ(boxes.Errors().size(), 1u);

    // Cancelled: nothing changes.
    boxes.Cancel();
    w->Button4->click();
    EXPECT_EQ(w->tilefile->Text(), "owl.bmp");
}

TEST_F(Editor, DeleteAsksAndWritesOnlyOnYes) {
    WriteDatabase([](formats::TMonsterTable& t) {
        t[1].monstername.Set("Rat");
        t[2].monstername.Set("Bat");
    });
    Open();
    // The stamp is compared after the declined question to show that the file was not written.
    const platform::ChangeStamp before = platform::FileChangeStamp(DatabasePath());
    Add("Pending");  // in memory only until something writes

    w->namelist->SetItemIndex(-1);
    // No answer is queued for this click, since Delete without a selection must return before it
    // asks.
    w->Button2->click();  // nothing selected: no question
    ClickName("Rat");
    boxes.Cancel();
    w->Button2->click();
    EXPECT_EQ(boxes.shown().back().text, "Delete this monster");
    EXPECT_EQ(boxes.shown().back().caption, "Confirm");
    EXPECT_EQ(platform::FileChangeStamp(DatabasePath()), before);
    EXPECT_EQ(Listed().size(), 3u);

    ClickName("Rat");
    boxes.Ok();
    w->Button2->click();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Bat", "Pending"}));
    EXPECT_EQ(w->namebox->Text(), "Rat");  // still shown
    // The file is read into a table of its own, so the checks see what is on disk and not what the
    // editor holds in memory.
    auto disk = std::make_unique<formats::TMonsterTable>();
    formats::LoadMonsterFile(DatabasePath(), *disk);
    EXPECT_TRUE((*disk)[1].monstername.Empty());
    // Delete writes the whole table, so the monster that was added but not yet saved reaches the
    // disk with it.
    EXPECT_EQ((*disk)[1000].monstername.Get(), "Pending");
}

TEST_F(Editor, ResetAsksThenEmptiesTheListAndWritesResetSlots) {
    WriteDatabase([](formats::TMonsterTable& t) { t[1].monstername.Set("Rat"); });
    Open();
    boxes.Cancel();
    w->Button3->click();
    EXPECT_EQ(boxes.shown().back().text, "Delete All monsters and start again?");
    EXPECT_EQ(boxes.shown().back().caption, "Question");
    EXPECT_EQ(Listed(), std::vector<std::string>{"Rat"});

    boxes.Ok();
    w->Button3->click();
    EXPECT_TRUE(Listed().empty());
    const std::vector<char> bytes = ReadBytes(DatabasePath());
    ASSERT_EQ(bytes.size(), 12700000u);
    // Looks at records 0, 333, 666 and 999: both ends of the file and two places between them.
    for (size_t slot = 0; slot < 1000; slot += 333) {
        formats::TMonster m;
        std::memcpy(&m, bytes.data() + slot * sizeof m, sizeof m);
        EXPECT_TRUE(m.monstername.Empty());
        EXPECT_EQ(m.tilefile.Get(), "default.bmp");
        EXPECT_EQ(m.hp, 5);
    }
}

TEST_F(Editor, NewWorldWithoutADatabaseIsWrittenOnCloseWithoutAsking) {
    Open();
    EXPECT_TRUE(Listed().empty());
    Add("First");  // a never-reset slot: no picture named
    EXPECT_EQ(boxes.Errors().size(), 1u);
    // This button saves before it leaves. A missing database does not count as an unread one, so
    // there is nothing to ask about.
    w->Button6->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(platform::ProgramClosing());
    EXPECT_EQ(FileSize(DatabasePath()), 12700000);
    EXPECT_EQ(boxes.pending(), 0u);
    EXPECT_EQ(boxes.shown().size(), 2u);  // the input box and the picture message
}

TEST_F(Editor, CloseBoxLeavesWithoutWriting) {
    WriteDatabase([](formats::TMonsterTable&) {});
    Open();
    Add("Lost");
    // Closes the window directly instead of through Button6, the way out that saves first.
    w->close();
    EXPECT_TRUE(platform::ProgramClosing());
    auto disk = std::make_unique<formats::TMonsterTable>();
    formats::LoadMonsterFile(DatabasePath(), *disk);
    EXPECT_TRUE((*disk)[1000].monstername.Empty());
}

TEST_F(Editor, FailedWriteKeepsTheWindowOpenAndTheChangeInMemory) {
    WriteDatabase([](formats::TMonsterTable&) {});
    Open();
    Add("Stays");
    // With the file read-only the save on leaving fails, which is the case under test.
    ASSERT_EQ(chmod(DatabasePath().c_str(), 0444), 0);
    w->Button6->click();
    EXPECT_EQ(boxes.Errors().size(), 1u);
    // The window has to stay, because memory now holds the one copy of the added monster.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(platform::ProgramClosing());
    EXPECT_EQ(monsterdb[1000].monstername.Get(), "Stays");
}

// A database that could not be read whole at start is written over only when
// the author says so: every command that writes asks first.
TEST_F(Editor, UnreadableDatabaseIsNeverWrittenOverWithoutTheQuestion) {
    // Each command says Yes to its own question and No to replacing the file.
    struct Command {
        const char* name;
        // Queues its answers first and clicks last, because the click runs through the command's
        // dialogs before it returns.
        std::function<void(Editor&)> run;
    };
    // Close has no question of its own and so gets one answer, where the others get two. Delete
    // comes last because it adds the monster that is looked up after the loop.
    const Command commands[] = {
        {"Close",
         [](Editor& e) {
             e.boxes.Cancel();
             e.w->Button6->click();
         }},
        {"Reset",
         [](Editor& e) {
             e.boxes.Ok().Cancel();
             e.w->Button3->click();
         }},
        {"Delete",
         [](Editor& e) {
             e.Add("Victim");
             e.ClickName("Victim");
             e.boxes.Ok().Cancel();
             e.w->Button2->click();
         }},
    };
    // 5000 bytes are fewer than one record of 12700, so the read at start ends early and marks the
    // database as unread.
    std::vector<char> damaged(5000, 'd');
    quel::test::WriteBytes(DatabasePath(), damaged);
    Open();
    ASSERT_EQ(boxes.Errors().size(), 1u);
    EXPECT_TRUE(Listed().empty());
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        const size_t shown = boxes.shown().size();
        c.run(*this);
        EXPECT_EQ(ReadBytes(DatabasePath()), damaged);
        ASSERT_GE(boxes.shown().size(), shown + 2);
        // The last box is the message that the file was kept, so the question about replacing it
        // is the one before.
        const auto& asked = boxes.shown()[boxes.shown().size() - 2];
        EXPECT_EQ(asked.kind, platform::DialogScript::Kind::YesNo);
        EXPECT_NE(asked.text.find("could not be read"), std::string::npos);
        EXPECT_NE(boxes.Messages().back().find("was kept as it was"), std::string::npos);
        EXPECT_FALSE(platform::ProgramClosing());
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(monsterdb[1000].monstername.Get(), "Victim");  // the declined delete

    // Yes replaces it, and later writes no longer ask.
    boxes.Ok().Ok();
    // The first answer confirms the reset and the second the replacing of the damaged file.
    w->Button3->click();
    EXPECT_EQ(FileSize(DatabasePath()), 12700000);
    // A completed write lowers the flag. The Close below therefore saves and leaves without
    // showing a box.
    EXPECT_FALSE(monsterfileunread);
    const size_t shown = boxes.shown().size();
    w->Button6->click();
    EXPECT_EQ(boxes.shown().size(), shown);
    EXPECT_TRUE(platform::ProgramClosing());
}

// Whatever stands at mondb.dat that is not a plain file of the game folder
// is named at start and never read or written through, by any command; no
// command waits on it.
struct PlantedCase {
    const char* name;
    // Puts something other than a plain file at the database's path. The second path names a file
    // outside the game folder for the links to lead to.
    std::function<void(const std::string& at, const std::string& outside)> plant;
};

// Editor already derives from testing::Test, so the parameter comes through WithParamInterface.
// TestWithParam would bring in Test a second time.
class PlantedDatabase : public Editor, public testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedDatabase, IsRefusedAtStartAndNeverWritten) {
    quel::test::TempDir away;
    // A whole database's size, so that reading it would succeed.
    const std::vector<char> theirs(12700000, 'o');
    quel::test::WriteBytes(away.Sub("theirs.dat"), theirs);
    // Planting has to come before Open, which reads the database at start.
    GetParam().plant(DatabasePath(), away.Sub("theirs.dat"));
    alarm(60);  // an open that waits fails the test instead of hanging it
    Open();
    ASSERT_EQ(boxes.Errors().size(), 1u);
    EXPECT_NE(boxes.Errors()[0].find(DatabasePath()), std::string::npos);
    EXPECT_NE(boxes.Errors()[0].find("leads outside the game folder"), std::string::npos);
    EXPECT_TRUE(Listed().empty());

    // Adding touches memory alone and so works despite the refusal. It gives Delete something to
    // act on.
    Add("Victim");
    ClickName("Victim");
    // One answer for the command's own question. A further question about replacing the file would
    // find none queued.
    boxes.Ok();
    w->Button2->click();  // Delete
    boxes.Ok();
    w->Button3->click();  // Reset
    w->Button6->click();  // Close
    // Cancels the alarm, whose signal would otherwise end the process during a later test.
    alarm(0);
    // The start and each of the three writes were refused in the same words,
    // and no question was asked about replacing it.
    size_t refusals = 0;
    // Other errors may stand in this list, such as the one for a new slot that names no picture,
    // so the refusals are picked out by their words.
    for (const std::string& text : boxes.Errors()) {
        if (text.find("leads outside the game folder") != std::string::npos) ++refusals;
    }
    EXPECT_EQ(refusals, 4u);
    for (const auto& box : boxes.shown()) {
        EXPECT_EQ(box.text.find("could not be read"), std::string::npos) << box.text;
    }
    EXPECT_EQ(boxes.pending(), 0u);
    EXPECT_FALSE(platform::ProgramClosing());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ReadBytes(away.Sub("theirs.dat")) == theirs);
    // The dangling link points to new.dat. Its absence shows that no save created a file through
    // the link.
    EXPECT_EQ(FileSize(away.Sub("new.dat")), -1);
}

// GoogleTest finds this overload by the argument's type and prints the case by its name.
void PrintTo(const PlantedCase& c, std::ostream* os) {
    *os << c.name;
}

// The pipe is the case that needs the alarm: an ordinary open for reading waits until some process
// opens the other end for writing.
INSTANTIATE_TEST_SUITE_P(
    Editor, PlantedDatabase,
    testing::Values(
        PlantedCase{"LinkToAnOutsideFile",
                    [](const std::string& at, const std::string& outside) {
                        ASSERT_EQ(::symlink(outside.c_str(), at.c_str()), 0);
                    }},
        PlantedCase{"DanglingLinkToAnOutsideName",
                    [](const std::string& at, const std::string& outside) {
                        // Nothing creates new.dat, so the link leads nowhere. A save that followed
                        // it would make the file outside the game folder.
                        const std::string fresh = platform::FolderPart(outside) + "/new.dat";
                        ASSERT_EQ(::symlink(fresh.c_str(), at.c_str()), 0);
                    }},
        PlantedCase{"Fifo", [](const std::string& at,
                               const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        PlantedCase{"Folder", [](const std::string& at,
                                 const std::string&) { ASSERT_EQ(::mkdir(at.c_str(), 0700), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
