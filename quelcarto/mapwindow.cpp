/*
 * Holds the globals the editor's modules share, and builds and paints the main window. Button and
 * menu handlers pass commands on to the file, editing and drawing functions, which reach the
 * window back through Form1. The drawing functions paint on the window's canvas and call
 * ShowDrawing, which marks the coming repaint as their own so that paintEvent merely copies the
 * canvas; a repaint from outside that touches the map draws it all again through FormPaint.
 */
#include "quelcarto/mapwindow.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/windowpictures.h"
#include "formats/gamefolder.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "quelcarto/copydata.h"
#include "quelcarto/joinmap.h"
#include "quelcarto/mapdrawing.h"
#include "quelcarto/mapfiles.h"
#include "quelcarto/startupscript.h"

namespace quelcarto {

// Tiles are indexed column first, then row, both from 1.
formats::TMapRecord mapdata;
formats::TWorldObjectTable worldobjects;
std::string programfolder;
std::string objectfilename;
// Zero means no square is chosen yet. The first key wraps it into the map: from (0, 0), '6' gives
// column 1 and row kMapRows.
int32_t cursorx = 0;
int32_t cursory = 0;
// Where the crosshair was last drawn; DrawCursor repaints this square before it draws the
// crosshair at the new place.
int32_t lastcursorx = 0;
int32_t lastcursory = 0;
platform::RandomGenerator scatterrandom;
// The drawing, file and editing functions use this pointer without testing it, so they may run
// only after CreateEditorWindows has set it.
TForm1* Form1 = nullptr;

namespace {

const QColor kButtonFace(236, 233, 216);
const QColor kMenuColour(241, 239, 226);

// Runs a handler when its control is clicked into; the click goes on to the
// control.
class ClickWatcher : public QObject {
public:
    // The watched edit is passed as the QObject parent, so the watcher is deleted along with it.
    ClickWatcher(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    // Returning false lets Qt deliver the event to the edit; true would swallow the click, and the
    // edit would get neither focus nor caret from it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) platform::Guarded(handler_);
        return false;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

TForm1::TForm1()
    : platform::Form("Quelmarch Map Editor:", 800, 553, platform::BorderStyle::Single,
                     kButtonFace) {
    setFont(platform::WindowsFontPt("MS Sans Serif", 8));

    Label1 = new platform::Label(this, "Objects:", 664, 8);
    worldobjectlist = new platform::ListBox(this, 664, 24, 121, 313);
    WorldObjectsMenu = new platform::PopupMenu(this);
    LoadWorldObjects1 =
        WorldObjectsMenu->AddItem("Load WorldObjects", [this] { LoadWorldObjects1Click(); });
    platform::SetPopupMenu(*worldobjectlist, WorldObjectsMenu);
    worldobjectlist->OnDblClick = [this] { worldobjectlistDblClick(); };

    // Creates a button and ties it to a member function of this form. The inner lambda copies
    // handler because the parameter is gone by the time a click comes.
    auto button = [this](const std::string& caption, int left, int top, int width, int height,
                         void (TForm1::*handler)()) {
        auto* b = new platform::Button(this, caption, left, top, width, height);
        b->OnClick = [this, handler] { (this->*handler)(); };
        return b;
    };
    newmapbtn = button("New Map", 632, 344, 75, 25, &TForm1::newmapbtnClick);
    savemapbtn = button("SaveMap", 712, 344, 75, 25, &TForm1::savemapbtnClick);
    loadmapbtn = button("Load map", 632, 368, 75, 25, &TForm1::loadmapbtnClick);
    Button1 = button("Close Editor", 712, 368, 75, 25, &TForm1::Button1Click);
    Button2 = button("Map Startup", 632, 392, 75, 25, &TForm1::Button2Click);
    Button3 = button("Default Tile", 712, 392, 75, 25, &TForm1::Button3Click);

    // The texts given here are only placeholders: DrawMap fills Edit1, DrawCursor fills Edit6, and
    // ShowTileData fills the others once a key is pressed.
    auto edit = [this](const std::string& text, int left, int top, int width, int height) {
        auto* e = new platform::Edit(this, left, top, width, height);
        e->SetText(text);
        return e;
    };
    Label3 = new platform::Label(this, "X:", 600, 424);
    Edit2 = edit("Edit2", 616, 416, 121, 21);
    xenterbtn = button("Enter", 744, 416, 49, 17, &TForm1::xenterbtnClick);
    Label4 = new platform::Label(this, "Y:", 600, 448);
    Edit3 = edit("Edit3", 616, 440, 121, 21);
    enterbtny = button("Enter", 744, 440, 49, 17, &TForm1::enterbtnyClick);
    Label5 = new platform::Label(this, "MAP:", 600, 464);
    Edit4 = edit("Edit4", 632, 464, 121, 21);
    enterbtnmap = button("Enter", 752, 464, 41, 17, &TForm1::enterbtnmapClick);
    Label6 = new platform::Label(this, "DATA:", 560, 496);
    Edit5 = edit("Edit5", 592, 488, 161, 21);
    enterbuttondata = button("Enter", 752, 488, 41, 17, &TForm1::enterbuttondataClick);
    Label7 = new platform::Label(this, "Current Cursor Position:    X: ", 16, 496);
    Edit7 = edit("Edit7", 152, 496, 33, 21);
    Label8 = new platform::Label(this, "Y:", 192, 496);
    Edit8 = edit("Edit8", 208, 496, 33, 21);
    for (platform::Edit* e : {Edit7, Edit8}) {
        e->SetBorder(false);
        platform::SetBackgroundColor(*e, kMenuColour);
    }
    Button4 = button("Default X", 248, 496, 75, 25, &TForm1::Button4Click);
    Button5 = button("Default Y", 328, 496, 75, 25, &TForm1::Button5Click);
    Label2 = new platform::Label(this, "Map Name:", 16, 520);
    Edit1 = edit("Edit1", 80, 520, 417, 21);
    NameEnterBtn = button("Enter", 496, 520, 65, 17, &TForm1::NameEnterBtnClick);
    Edit6 = edit("Edit6", 576, 520, 217, 21);
    Edit6->SetReadOnly(true);
    // Clicking into one of these edits turns key preview off, so that typing 2, 4, 6 or 8 enters a
    // digit and does not move the cursor. The Enter button beside the edit turns preview on again.
    const std::pair<platform::Edit*, void (TForm1::*)()> clicks[] = {{Edit1, &TForm1::Edit1Click},
                                                                     {Edit2, &TForm1::Edit2Click},
                                                                     {Edit3, &TForm1::Edit3Click},
                                                                     {Edit4, &TForm1::Edit4Click},
                                                                     {Edit5, &TForm1::Edit5Click}};
    for (auto [e, handler] : clicks) {
        // The capture handler = handler makes a plain copy, since C++17 does not let a lambda
        // capture a structured binding by name.
        e->installEventFilter(
            new ClickWatcher(e, [this, handler = handler] { (this->*handler)(); }));
    }

    // Never shown: DrawTile loads each square's picture into it and paints from there onto the
    // canvas.
    Image1 = new platform::ImageControl(this);
    Image1->setGeometry(552, 160, 105, 105);
    Image1->hide();
    // Hidden as well; it only holds the cursor picture that DrawCursor paints.
    crosshair = new platform::ImageControl(this);
    crosshair->setGeometry(624, 32, 30, 30);
    crosshair->transparent = true;
    crosshair->SetAutoSize(true);
    crosshair->SetPicture(assets::WindowPicture("crosshair.bmp"));
    crosshair->hide();

    // The list comes first when tabbing.
    setTabOrder(worldobjectlist, newmapbtn);
    worldobjectlist->setFocus();

    const platform::Picture icon = assets::WindowPicture("quelcarto.png");
    if (!icon.IsEmpty()) SetIcon(QIcon(QPixmap::fromImage(icon.Image())));
    SetKeyPreview(true);
    // The window starts maximized over its fixed design: the controls keep
    // their places and the room beyond shows the window's colour. A window
    // manager maximizes only a window that may grow and offers to maximize.
    setMinimumSize(800, 553);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SetBorderIcons(platform::kSystemMenu | platform::kMinimize | platform::kMaximize);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Form1 is still null here, because CreateEditorWindows assigns it only when the constructor
    // returns. FormCreate must therefore not call the drawing functions.
    FormCreate();
}

// Called after each piece of drawing. Without the in_paint_ test, every square drawn by FormPaint
// would ask for another repaint and leave own_update_ set after the current one.
void TForm1::ShowDrawing() {
    // Inside a repaint the canvas is shown when the repaint ends.
    if (in_paint_) return;
    own_update_ = true;
    CanvasChanged();
}

// A repaint that the drawing routines asked for, or one of the controls'
// places only, shows the canvas as it stands; any other repaint of the map
// area (the window shown or uncovered) draws the whole map anew first.
void TForm1::paintEvent(QPaintEvent* event) {
    // The mark is read and cleared at once, so it covers a single repaint and the next uncovering
    // of the window draws the map anew.
    const bool own = own_update_;
    own_update_ = false;
    // The short way matters because a full redraw loads a picture file for square after square.
    if (own || !event->region().intersects(QRect(0, 0, kMapWidth, kMapHeight))) {
        QPainter painter(this);
        painter.drawImage(event->rect(), Canvas(), event->rect());
        return;
    }
    in_paint_ = true;
    platform::Form::paintEvent(event);
    in_paint_ = false;
}

void TForm1::FormCreate() {
    // Picture paths are resolved against this folder, so it has to be set before the first paint.
    programfolder = formats::GetProgramFolder();
}

void TForm1::FormPaint() {
    // The map comes first; drawn after the cursor, its squares would paint over the crosshair.
    DrawMap();
    DrawCursor();
}

void TForm1::newmapbtnClick() {
    NewMap();
    DrawMap();
    // The last position is set too, so that DrawCursor repaints square (1, 1) and not the square
    // where the old map's cursor stood.
    cursorx = cursory = lastcursorx = lastcursory = 1;
    DrawCursor();
}

void TForm1::savemapbtnClick() {
    SaveMapCommand();
}

void TForm1::loadmapbtnClick() {
    LoadMapCommand();
}

void TForm1::LoadWorldObjects1Click() {
    LoadWorldObjectCommand();
}

void TForm1::Button1Click() {
    Close();
}

void TForm1::Button2Click() {
    editor2frm->Show();
}

void CreateEditorWindows() {
    // The pointers are overwritten without deleting what they held, so ResetEditorState has to run
    // before each call. The main window comes first here and is deleted last there.
    Form1 = new TForm1;
    platform::SetMainWindow(Form1);
    editor2frm = new Teditor2frm;
    copydata = new Tcopydata;
    joinmap = new Tjoinmap;
}

}  // namespace quelcarto
