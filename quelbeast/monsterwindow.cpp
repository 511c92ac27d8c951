/*
 * Builds the editor window and moves monsters between its controls and monsterdb. A click in the
 * name list finds the slot by name and ShowMonster fills the controls from it; Update Monster
 * copies them back with StoreMonster, in memory only. The file is written by Delete Monster, Reset
 * Database and Close, each after MayReplaceMonsterFile has agreed. FillNameList rebuilds the list
 * after changes and drops the selection, so a monster must be selected again before it can be
 * updated or deleted.
 */
#include "quelbeast/monsterwindow.h"

#include <QIcon>
#include <QPixmap>
#include <cstring>

#include "assets/windowpictures.h"
#include "formats/gamefolder.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/pictures/unshownpicture.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"

namespace quelbeast {

Tmonedfrm* monedfrm = nullptr;

// --- The window -----------------------------------------------------------------

// The outer size of 696 x 480 holds a client area of 688 x 446 inside an
// ordinary resizable frame.
Tmonedfrm::Tmonedfrm()
    : Form("Monster Editor", 688, 446, platform::BorderStyle::Sizeable, QColor(236, 233, 216),
           platform::WindowPosition::Designed) {
    using namespace platform;
    SetLeftTop(209, 124);
    // 8-point MS Sans Serif, the face the layout was measured in.
    setFont(platform::WindowsFontPt("MS Sans Serif", 8));
    SetIcon(QIcon(QPixmap::fromImage(assets::WindowPicture("quelbeast.png").Image())));

    namelist = new ListBox(this, 0, 0, 185, 361);
    namelist->OnClick = [this] { namelistClick(); };
    Button1 = new Button(this, "Add Monster", 8, 368, 97, 25);
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new Button(this, "Delete Monster", 112, 368, 97, 25);
    Button2->OnClick = [this] { Button2Click(); };
    Button3 = new Button(this, "Reset Database", 384, 368, 145, 25);
    Button3->OnClick = [this] { Button3Click(); };
    Button6 = new Button(this, "Close", 536, 368, 145, 25);
    Button6->OnClick = [this] { Button6Click(); };

    GroupBox1 = new GroupBox(this, "Selected Monster Attributes", 192, 8, 489, 353);
    // Parent of the controls that follow. Qt counts a child's position from its parent's corner,
    // so with the box at 192, 8 the tile at 416, 24 lies at 608, 32 of the client area.
    QWidget* g = GroupBox1;
    Label1 = new Label(g, "Name:", 8, 24);
    namebox = new Edit(g, 48, 16, 329, 21);
    // Like the other edits, it shows its own name until ShowMonster first fills it.
    namebox->SetText("namebox");
    Label2 = new Label(g, "Picture Tile: ", 8, 48);
    tilefile = new Edit(g, 72, 40, 121, 21);
    tilefile->SetText("tilefile");
    // The name changes only through Browse or by showing a monster, so it is not typed by hand.
    tilefile->SetReadOnly(true);
    Button4 = new Button(g, "Browse", 296, 40, 75, 25);
    Button4->OnClick = [this] { Button4Click(); };
    tile = new ImageControl(g);
    tile->setGeometry(416, 24, 30, 30);
    Label3 = new Label(g, "Strength (Attack Points): ", 8, 72);
    str = new Edit(g, 128, 72, 121, 21);
    str->SetText("str");
    Label4 = new Label(g, "Defence (Points): ", 8, 96);
    defence = new Edit(g, 96, 96, 121, 21);
    defence->SetText("defence");
    Label5 = new Label(g, "Min Player Level:", 8, 120);
    minlevel = new Edit(g, 96, 120, 121, 21);
    minlevel->SetText("minlevel");
    Label6 = new Label(g, "Max Player Level:", 8, 144);
    maxlevel = new Edit(g, 96, 144, 121, 21);
    maxlevel->SetText("maxlevel");
    hasspecial = new CheckBox(g, "Has Special Attack", 8, 168, 153, 17);
    hasspecial->OnClick = [this] { hasspecialClick(); };
    Label7 = new Label(g, "Special Attack Name: ", 8, 192);
    specialattackname = new Edit(g, 112, 192, 121, 21);
    specialattackname->SetText("specialattackname");
    Label8 = new Label(g, "Special Attack Additional Attack Points: ", 8, 216);
    specialattackpoints = new Edit(g, 200, 216, 121, 21);
    specialattackpoints->SetText("specialattackpoints");
    Label9 = new Label(g, "Hit Points: ", 8, 240);
    hp = new Edit(g, 64, 240, 121, 21);
    hp->SetText("hp");
    canstealinv = new CheckBox(g, "Can Steal Inventory from Player", 8, 264, 241, 17);
    canstealwep = new CheckBox(g, "Can Steal Weapon", 8, 288, 177, 17);
    Label10 = new Label(g, "Run these commands once monster dies", 248, 264);
    commands = new Memo(g, 248, 280, 233, 65);
    commands->SetLines({"commands"});

    // Created after the group box so that it lies over its lower left corner.
    Button5 = new Button(this, "Update Monster", 200, 328, 97, 25);
    Button5->OnClick = [this] { Button5Click(); };
}

void Tmonedfrm::FormShow() {
    // An exception from the load skips the filling, so the list is not built from a table that was
    // read in part. When there is no file the load returns normally and the list shows what the
    // table holds.
    LoadMonsterFile();
    FillNameList();
}

// Free slots are left out, so a row number is not a slot number: with monsters in slots 998 and
// 1000 alone, they stand in rows 0 and 1. Code that needs the slot goes through SelectedSlot.
void Tmonedfrm::FillNameList() {
    namelist->Clear();
    for (int32_t slot = formats::TMonsterTable::low; slot <= formats::TMonsterTable::high; ++slot) {
        if (!monsterdb[slot].monstername.Empty()) namelist->Add(monsterdb[slot].monstername.Get());
    }
    namelist->SetItemIndex(-1);
}

void Tmonedfrm::ShowTile(const std::string& name) {
    tile->Clear();
    try {
        const auto path = formats::StoredNameInside(formats::GetProgramFolder(), name);
        // A name that gives no path inside the program folder is turned into an exception, so it
        // is reported in the same way as a picture that fails to load.
        if (!path) throw platform::IoError(platform::IoError::FileNotFound, name);
        tile->LoadFromFile(*path);
    } catch (const platform::Error& error) {
        tile->Clear();
        platform::ReportUnshownPicture(name, error.what());
    }
}

// The slot indexes the table directly, so callers must rule out -1 first.
void Tmonedfrm::ShowMonster(int32_t slot) {
    const formats::TMonster& m = monsterdb[slot];
    namebox->SetText(m.monstername.Get());
    tilefile->SetText(m.tilefile.Get());
    str->SetText(platform::IntToStr(m.str));
    defence->SetText(platform::IntToStr(m.defence));
    minlevel->SetText(platform::IntToStr(m.minlevel));
    maxlevel->SetText(platform::IntToStr(m.maxlevel));
    hasspecial->SetChecked(m.hasspecial != 0);
    // Set here from the record, so that the two edits match the check box without depending on its
    // OnClick.
    specialattackname->setEnabled(m.hasspecial != 0);
    specialattackpoints->setEnabled(m.hasspecial != 0);
    specialattackname->SetText(m.specialattackname.Get());
    specialattackpoints->SetText(platform::IntToStr(m.specialattackpoints));
    hp->SetText(platform::IntToStr(m.hp));
    canstealinv->SetChecked(m.canstealinv != 0);
    canstealwep->SetChecked(m.canstealwep != 0);
    commands->Clear();
    std::vector<std::string> lines;
    for (const auto& line : m.commands) {
        if (!line.Empty()) lines.push_back(line.Get());
    }
    commands->SetLines(lines);

    // Last, so that a picture that cannot be shown leaves every other control
    // showing this monster rather than the one shown before.
    ShowTile(m.tilefile.Get());
}

// The order of the fields matters when a number cannot be converted: with a bad maxlevel, the
// fields from the name to minlevel are already new and those from maxlevel on keep their old
// values.
void Tmonedfrm::StoreMonster(int32_t slot) {
    formats::TMonster& m = monsterdb[slot];
    m.monstername.Set(namebox->Text());
    m.tilefile.Set(tilefile->Text());
    m.str = platform::StrToInt(str->Text());
    m.defence = platform::StrToInt(defence->Text());
    m.minlevel = platform::StrToInt(minlevel->Text());
    m.maxlevel = platform::StrToInt(maxlevel->Text());
    m.hasspecial = hasspecial->Checked() ? 1 : 0;
    m.specialattackname.Set(specialattackname->Text());
    m.specialattackpoints = platform::StrToInt(specialattackpoints->Text());
    m.hp = platform::StrToInt(hp->Text());
    m.canstealinv = canstealinv->Checked() ? 1 : 0;
    m.canstealwep = canstealwep->Checked() ? 1 : 0;
    const std::vector<std::string> lines = commands->Lines();
    // Script lines count from 1 and memo lines from 0. All 50 are written, so nothing of a longer
    // earlier script remains: three memo lines fill commands 1 to 3 and clear 4 to 50.
    for (int i = 1; i <= kDeathScriptLines; ++i) {
        const size_t at = static_cast<size_t>(i - 1);
        if (at < lines.size()) {
            m.commands[i].Set(lines[at]);
        } else {
            m.commands[i].Clear();
        }
    }
}

int32_t Tmonedfrm::SelectedSlot() const {
    const int index = namelist->ItemIndex();
    if (index < 0) return -1;
    // The name is the only link from a row to its slot. FindMonster searches from the highest slot
    // down and ignores case, so of several slots with the same name the highest is used.
    return FindMonster(namelist->Item(index));
}

void Tmonedfrm::namelistClick() {
    const int32_t slot = SelectedSlot();
    if (slot != -1) ShowMonster(slot);
}

void Tmonedfrm::Button1Click() {
    // Looked for before the name is asked, so that nobody types a name there is no room for. The
    // search runs from the top, so an empty table gives out its highest slot first.
    const int32_t slot = FindFreeMonsterSlot();
    if (slot == -1) {
        platform::ShowMessage("Cannot Place any more monsters in game");
        return;
    }
    std::string name;
    if (!platform::InputQuery("Add Monster", "Enter a monster name", name)) return;
    monsterdb[slot].monstername.Set(name);
    FillNameList();
    // FillNameList has just dropped the selection. The new row is found by name, because its
    // number depends on how many lower slots are in use.
    const std::string wanted = platform::UpperCase(name);
    for (int i = 0; i < namelist->Count(); ++i) {
        if (platform::UpperCase(namelist->Item(i)) == wanted) {
            namelist->SetItemIndex(i);
            break;
        }
    }
    ShowMonster(slot);
}

void Tmonedfrm::Button2Click() {
    const int32_t slot = SelectedSlot();
    if (slot == -1) return;
    if (!platform::AskYesNo("Delete this monster", "Confirm")) return;
    // Both questions come before the table is touched, so a No to either leaves memory and file as
    // they were.
    if (!MayReplaceMonsterFile()) return;
    // An empty name is what marks a slot as free; the other fields stay in the record.
    monsterdb[slot].monstername.Clear();
    SaveMonsterFile();
    FillNameList();
}

void Tmonedfrm::Button3Click() {
    if (!platform::AskYesNo("Delete All monsters and start again?", "Question")) return;
    if (!MayReplaceMonsterFile()) return;
    // Reached only after both questions were answered with consent, since this overwrites every
    // slot in memory.
    ResetMonsters();
    SaveMonsterFile();
    FillNameList();
}

void Tmonedfrm::Button4Click() {
    platform::FileDialogOptions options;
    options.filter = "Bitmaps (*.bmp)|*.bmp";
    options.must_exist = true;
    const auto chosen = platform::OpenPictureDialog(options);
    if (!chosen) return;
    // Only the name counts: monster pictures lie in the program folder.
    const std::optional<std::string> name =
        platform::DiskNameToAnsi(platform::FileNamePart(*chosen));
    if (!name) {
        platform::ShowMessage(formats::UnstorableNameMessage(platform::FileNamePart(*chosen)));
        return;
    }
    // Changes the controls alone; the slot takes the new name when Update Monster is pressed.
    // ShowTile looks for it in the program folder, even if the picture was picked elsewhere.
    tilefile->SetText(*name);
    ShowTile(*name);
}

void Tmonedfrm::Button5Click() {
    const int32_t slot = SelectedSlot();
    if (slot != -1) {
        const size_t count = commands->Lines().size();
        if (count > static_cast<size_t>(kDeathScriptLines)) {
            platform::ShowMessage("A death script holds at most 50 lines; this one has " +
                                  platform::IntToStr(int64_t(count)) +
                                  ". Nothing was stored: shorten it and press Update Monster "
                                  "again.");
            return;
        }
        StoreMonster(slot);
    }
    // Shows a changed name in the list. Without a selection this is all the button does.
    FillNameList();
}

void Tmonedfrm::Button6Click() {
    // A No keeps the window open, and so does an exception from the save. What is written is the
    // table, so edits not yet stored with Update Monster are not in it.
    if (!MayReplaceMonsterFile()) return;
    SaveMonsterFile();
    Close();
}

// Disabling keeps the texts, and StoreMonster still reads them, so the points must be an integer
// even while the box is unchecked.
void Tmonedfrm::hasspecialClick() {
    specialattackname->setEnabled(hasspecial->Checked());
    specialattackpoints->setEnabled(hasspecial->Checked());
}

void CreateMonsterWindow() {
    // ResetEditorState deletes the window and clears this pointer, so it has to run before another
    // window is created; otherwise monedfrm would lose the earlier one.
    monedfrm = new Tmonedfrm();
    platform::SetMainWindow(monedfrm);
}

}  // namespace quelbeast
