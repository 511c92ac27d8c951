/*
 * Runs the object editor's window, which shows one object of the table at a time. The commands
 * that move, load or clear set curobject first and then call ShowObject, which copies the object's
 * fields into the controls. Edits travel the other way through the controls' handlers, which write
 * straight into worldobjects[curobject]; a file is written only by Save and Save As. Since filling
 * the controls raises the same handlers, boxesarmed holds the check boxes' handlers back while
 * ShowObject works.
 */
#include "quelforge/objectwindow.h"

#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <optional>
#include <string_view>

#include "assets/windowpictures.h"
#include "formats/gamefolder.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/pictures/unshownpicture.h"
#include "platform/windows/application.h"
#include "platform/windows/fonts.h"

namespace quelforge {

// 0 stands for no object yet; FormActivate sets it to 1 before anything is shown. The handlers
// index the table with it unchecked, so whoever changes it must keep it within 1 to 300.
int32_t curobject = 0;
bool boxesarmed = false;

TForm1* Form1 = nullptr;

namespace {

constexpr int kBoxWidth = 367;
constexpr int kBoxHeight = 17;

// The current object's picture in Image1; false when it cannot be shown
// (the picture area is then empty), with the reason in why.
bool ShowPicture(const formats::TWorldObject& object, std::string& why) {
    try {
        const std::optional<std::string> path = ObjectPicturePath(object);
        if (!path) {
            // An empty name or one that leads outside the program folder is raised as a missing
            // file, so the handler below deals with it just as with a file that fails to load.
            throw platform::IoError(platform::IoError::FileNotFound, object.picturefile.Get());
        }
        Form1->Image1->LoadFromFile(*path);
        return true;
    } catch (const platform::Error& e) {
        // Without this the previous object's picture would stay on screen beside the new object's
        // data.
        Form1->Image1->Clear();
        why = e.what();
        return false;
    }
}

}  // namespace

void ShowObject() {
    TForm1& f = *Form1;
    // SetChecked below raises the boxes' OnClick. While this is false those clicks return at once
    // and write nothing.
    boxesarmed = false;
    f.Edit1->SetText(platform::IntToStr(curobject));
    // Copies: setting the edits below stores their texts back into the object.
    const formats::TWorldObject o = worldobjects[curobject];
    // Set before ShowPicture, so that the flag of this object, not of the one shown before, is in
    // place when the file is loaded.
    f.Image1->transparent = o.transparent != 0;
    // A picture that cannot be shown must not leave the previous object's
    // name, data, amount and flags on screen: everything else is shown first.
    std::string why;
    const bool shown = ShowPicture(o, why);
    // This raises Edit2Change, which writes to worldobjects[curobject]. The caller must therefore
    // have moved curobject already, or the new name would land in the old object.
    f.Edit2->SetText(o.objectname.Get());
    f.Edit3->SetText(o.objectdata.Get());
    // Edit4 has no change handler, so a number typed but not entered is replaced here by the
    // stored amount.
    f.Edit4->SetText(platform::IntToStr(o.amount));
    f.PassableBox->SetChecked(o.passable != 0);
    f.GoldBox->SetChecked(o.gold != 0);
    f.TrapBox->SetChecked(o.trap != 0);
    f.LargeTileBox->SetChecked(o.largetile != 0);
    f.UnderneathBox->SetChecked(o.underneath != 0);
    f.LooselifeBox->SetChecked(o.lifelost != 0);
    f.WarpBox->SetChecked(o.warp != 0);
    f.LoadScreenbox->SetChecked(o.passableonboat != 0);
    f.SignBox->SetChecked(o.sign != 0);
    f.ArmourBox->SetChecked(o.armour != 0);
    f.WeaponBox->SetChecked(o.weapon != 0);
    f.TransparentBox->SetChecked(o.transparent != 0);
    f.VisibleBox->SetChecked(o.visible != 0);
    boxesarmed = true;
    // Comes after the boxes are armed, so the window is complete and usable whatever the report
    // does.
    if (!shown) platform::ReportUnshownPicture(o.picturefile.View(), why);
}

void SaveAsCommand() {
    const std::optional<std::string> chosen = platform::SaveFileDialog(Form1->savebox);
    // A cancelled dialog writes nothing and keeps the remembered file name.
    if (!chosen) return;
    Form1->savebox.file_name = *chosen;
    SaveWorldObjectFile(*chosen);
}

void LoadCommand() {
    const std::optional<std::string> chosen = platform::OpenFileDialog(Form1->loadbox);
    if (!chosen) return;
    // Loaded before the name is remembered: should the load throw, the lines below are skipped and
    // Save keeps its earlier target.
    LoadWorldObjectFile(*chosen);
    Form1->savebox.file_name = *chosen;
    curobject = 1;
    ShowObject();
}

// --- The window ------------------------------------------------------------------

void CreateObjectWindow() {
    // Form1 is set only after the constructor has returned. The constructor must therefore not
    // call ShowObject, which reaches the window through Form1.
    Form1 = new TForm1();
    platform::SetMainWindow(Form1);
}

TForm1::TForm1()
    : Form("Quelmarch Object Editor", 688, 421, platform::BorderStyle::Single,
           QColor(236, 233, 216), platform::WindowPosition::CenterScreen) {
    setFont(platform::WindowsFontPt("MS Sans Serif", 8));
    SetIcon(QIcon(QPixmap::fromImage(assets::WindowPicture("quelforge.png").Image())));

    auto button = [this](const std::string& caption, int left, int top, int width, int height,
                         void (TForm1::*handler)()) {
        auto* b = new platform::Button(this, caption, left, top, width, height);
        // The window pointer and the handler are captured by value, because the click comes long
        // after this constructor and its locals are gone.
        b->OnClick = [this, handler] { (this->*handler)(); };
        return b;
    };
    LastBtn = button("Last", 8, 16, 75, 25, &TForm1::LastBtnClick);
    NextBtn = button("Next", 88, 16, 75, 25, &TForm1::NextBtnClick);
    GotoBtn = button("Goto", 168, 16, 75, 25, &TForm1::GotoBtnClick);
    Button2 = button("~!~", 248, 16, 25, 25, &TForm1::Button2Click);
    NewBtn = button("New", 288, 16, 75, 25, &TForm1::NewBtnClick);
    SaveasBtn = button("Save As", 368, 16, 75, 25, &TForm1::SaveasBtnClick);
    SaveBtn = button("Save", 448, 16, 75, 25, &TForm1::SaveBtnClick);
    LoadBtn = button("Load", 528, 16, 75, 25, &TForm1::LoadBtnClick);
    Button1 = button("Close", 608, 16, 75, 25, &TForm1::Button1Click);

    Label1 = new platform::Label(this, "Object Number :", 24, 48);
    Edit1 = new platform::Edit(this, 104, 48, 121, 21);
    Edit1->SetText("Edit1");

    Image1 = new platform::ImageControl(this);
    Image1->setGeometry(24, 88, 249, 225);
    Image1->center = true;
    PictureBtn = button("Picture", 24, 312, 75, 25, &TForm1::PictureBtnClick);

    Label2 = new platform::Label(this, "Object Name:", 24, 352);
    Edit2 = new platform::Edit(this, 24, 368, 249, 21);
    // The text is set before OnChange is connected. In the other order Edit2Change would run now,
    // while curobject is still 0, and write to an entry outside 1 to 300.
    Edit2->SetText("Edit2");
    Edit2->OnChange = [this] { Edit2Change(); };

    GroupBox1 = new platform::GroupBox(this, "Properties", 304, 48, 377, 369);
    auto box = [this](const std::string& caption, int left, int top, int width,
                      void (TForm1::*handler)()) {
        // The boxes are children of GroupBox1, so their positions count from its corner and it
        // must exist before the first call of this helper.
        auto* b = new platform::CheckBox(GroupBox1, caption, left, top, width, kBoxHeight);
        b->OnClick = [this, handler] { (this->*handler)(); };
        return b;
    };
    PassableBox = box("Passable", 8, 24, kBoxWidth, &TForm1::PassableBoxClick);
    GoldBox = box("Gold - Make sure to enter amount in amount property", 8, 48, kBoxWidth,
                  &TForm1::GoldBoxClick);
    TrapBox = box("Trap", 8, 72, kBoxWidth, &TForm1::TrapBoxClick);
    LargeTileBox =
        box("Large Tile - 16 Squares instead of 1", 8, 96, kBoxWidth, &TForm1::LargeTileBoxClick);
    UnderneathBox = box("Underneath - Player passes underneath this tile", 8, 120, kBoxWidth,
                        &TForm1::UnderneathBoxClick);
    LooselifeBox = box("Loose Life - How much life is lost, enter in amount box", 8, 144, kBoxWidth,
                       &TForm1::LooselifeBoxClick);
    WarpBox = box("Warp ", 8, 168, kBoxWidth, &TForm1::WarpBoxClick);
    LoadScreenbox = box("Passable on Boat", 8, 192, kBoxWidth, &TForm1::LoadScreenboxClick);
    SignBox = box("Sign - Object is a sign.", 8, 216, kBoxWidth, &TForm1::SignBoxClick);
    ArmourBox = box("Armour - Object is armour. Enter Amount of Armour in Amount box", 8, 240,
                    kBoxWidth, &TForm1::ArmourBoxClick);
    WeaponBox = box("Weapon - Object is Weapon. Enter strength of weapon in Amount Box", 8, 264,
                    kBoxWidth, &TForm1::WeaponBoxClick);
    // Narrower than the other boxes because two share this row: this one ends at 8 + 97 = 105 and
    // Visible starts at 112.
    TransparentBox = box("Transparent", 8, 288, 97, &TForm1::TransparentBoxClick);
    VisibleBox = box("Visible", 112, 288, 97, &TForm1::VisibleBoxClick);

    Label3 = new platform::Label(GroupBox1, "Data:", 8, 320);
    Edit3 = new platform::Edit(GroupBox1, 40, 312, 321, 21);
    // Text first and handler second, for the same reason as with Edit2.
    Edit3->SetText("Edit3");
    Edit3->OnChange = [this] { Edit3Change(); };
    Label4 = new platform::Label(GroupBox1, "Amount:", 8, 344);
    Edit4 = new platform::Edit(GroupBox1, 48, 336, 121, 21);
    Edit4->SetText("Edit4");
    AmountEnterBtn = new platform::Button(GroupBox1, "Enter", 168, 336, 41, 25);
    AmountEnterBtn->OnClick = [this] { AmountEnterBtnClick(); };

    pbox.filter = "Bitmaps (*.bmp)|*.bmp";
    pbox.must_exist = true;
    savebox.filter = "World Object Files|*.wof";
    savebox.default_ext = ".wof";
    savebox.confirm_overwrite = false;
    loadbox.filter = "World Object Files|*.WOF";
    loadbox.default_ext = ".wof";
    loadbox.must_exist = true;
}

void TForm1::FormActivate() {
    if (started_) return;
    // Set before the work below: if ShowObject's report opens a dialog, closing it activates the
    // window again, and that call must return at once.
    started_ = true;
    // ShowObject looks for pictures under programpath, so the path must be set before it runs, and
    // the table must hold its defaults.
    programpath = GetProgramPath();
    ClearObjects();
    curobject = 1;
    ShowObject();
}

void TForm1::FormShow() {
    FormActivate();
}

void TForm1::LastBtnClick() {
    // Object 1 is the first; the button stops there instead of wrapping round to 300.
    if (curobject <= 1) return;
    --curobject;
    ShowObject();
}

void TForm1::NextBtnClick() {
    // Stops at the last object, since one step further would index past the table.
    if (curobject >= formats::kWorldObjects) return;
    ++curobject;
    ShowObject();
}

// Typing 0 shows object 1 and typing 999 shows object 300; ShowObject then writes the number
// really used back into Edit1.
void TForm1::GotoBtnClick() {
    // A number outside the table goes to its nearest end.
    curobject = std::clamp<int32_t>(platform::StrToInt(Edit1->Text()), 1, formats::kWorldObjects);
    ShowObject();
}

void TForm1::Button2Click() {
    ShowObject();
}

void TForm1::NewBtnClick() {
    ClearObjects();
    curobject = 1;
    ShowObject();
}

void TForm1::SaveasBtnClick() {
    SaveAsCommand();
}

void TForm1::SaveBtnClick() {
    // No name is remembered until a file has been loaded or saved under a chosen name, so the
    // first Save of a new table asks for one.
    if (savebox.file_name.empty()) {
        SaveAsCommand();
    } else {
        SaveWorldObjectFile(savebox.file_name);
    }
}

void TForm1::LoadBtnClick() {
    LoadCommand();
}

void TForm1::Button1Click() {
    Close();
}

void TForm1::PictureBtnClick() {
    if (const std::optional<std::string> chosen = platform::OpenPictureDialog(pbox)) {
        if (const std::optional<std::string> relative = StripProgramPath(*chosen)) {
            // The name is stored only if it can be converted to ANSI. Otherwise picturefile keeps
            // its old value and a message says why.
            if (const std::optional<std::string> stored = platform::DiskNameToAnsi(*relative)) {
                worldobjects[curobject].picturefile = *stored;
            } else {
                platform::ShowMessage(formats::UnstorableNameMessage(*relative));
            }
        } else {
            // Its path could not be stored relative to the program folder.
            platform::ShowMessage("The picture " + platform::ShownPath(*chosen) +
                                  " is not in the program folder or below it. Pictures of "
                                  "world objects must lie in " +
                                  platform::ShownPath(GetProgramPath()));
        }
    }
    // Runs after a cancelled or refused choice too, where it shows the object's unchanged picture
    // again.
    ShowObject();
}

// Runs at each change of the text, so the name needs no Enter button. When ShowObject sets the
// text, it stores back what was just read from the same object.
void TForm1::Edit2Change() {
    worldobjects[curobject].objectname = Edit2->Text();
}

void TForm1::Edit3Change() {
    worldobjects[curobject].objectdata = Edit3->Text();
}

void TForm1::AmountEnterBtnClick() {
    const std::string text = Edit4->Text();
    // An empty box leaves the amount as it was and is not passed to StrToInt.
    if (text.empty()) return;
    worldobjects[curobject].amount = platform::StrToInt(text);
}

// The shared body of the thirteen flag handlers; the member pointer picks the field. Ticking Gold
// passes &TWorldObject::gold, and the current object's gold becomes 1; clearing the tick makes it
// 0.
void TForm1::FlagBoxClick(const platform::CheckBox* box,
                          formats::Bool8 formats::TWorldObject::*flag) {
    if (!boxesarmed) return;
    worldobjects[curobject].*flag = box->Checked() ? 1 : 0;
}

void TForm1::PassableBoxClick() {
    FlagBoxClick(PassableBox, &formats::TWorldObject::passable);
}
void TForm1::GoldBoxClick() {
    FlagBoxClick(GoldBox, &formats::TWorldObject::gold);
}
void TForm1::TrapBoxClick() {
    FlagBoxClick(TrapBox, &formats::TWorldObject::trap);
}
void TForm1::LargeTileBoxClick() {
    FlagBoxClick(LargeTileBox, &formats::TWorldObject::largetile);
}
void TForm1::UnderneathBoxClick() {
    FlagBoxClick(UnderneathBox, &formats::TWorldObject::underneath);
}
void TForm1::LooselifeBoxClick() {
    FlagBoxClick(LooselifeBox, &formats::TWorldObject::lifelost);
}
void TForm1::WarpBoxClick() {
    FlagBoxClick(WarpBox, &formats::TWorldObject::warp);
}
// Despite its name this box stands for passableonboat, as its caption says; ShowObject reads the
// same field.
void TForm1::LoadScreenboxClick() {
    FlagBoxClick(LoadScreenbox, &formats::TWorldObject::passableonboat);
}
void TForm1::SignBoxClick() {
    FlagBoxClick(SignBox, &formats::TWorldObject::sign);
}
void TForm1::ArmourBoxClick() {
    FlagBoxClick(ArmourBox, &formats::TWorldObject::armour);
}
void TForm1::WeaponBoxClick() {
    FlagBoxClick(WeaponBox, &formats::TWorldObject::weapon);
}
void TForm1::TransparentBoxClick() {
    // FlagBoxClick tests this as well, but here it also guards the ShowObject call below.
    // ShowObject's own SetChecked raises this handler, and without the test it would start
    // ShowObject again from inside itself.
    if (!boxesarmed) return;
    FlagBoxClick(TransparentBox, &formats::TWorldObject::transparent);
    // The picture is shown again with its new transparency.
    ShowObject();
}
void TForm1::VisibleBoxClick() {
    FlagBoxClick(VisibleBox, &formats::TWorldObject::visible);
}

}  // namespace quelforge
