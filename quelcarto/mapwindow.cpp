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
#include "formats/worldfiles.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/text.h"
#include "quelcarto/copydata.h"
#include "quelcarto/joinmap.h"
#include "quelcarto/startupscript.h"

namespace quelcarto {

TMapRecord mapdata;
TWorldObjectTable worldobjects;
std::string programfolder;
std::string objectfilename;
int32_t cursorx = 0;
int32_t cursory = 0;
int32_t lastcursorx = 0;
int32_t lastcursory = 0;
platform::RandomGenerator scatterrandom;
std::set<std::string> badpictures;
TForm1* Form1 = nullptr;

namespace {

const QColor kButtonFace(236, 233, 216);
const QColor kMenuColour(241, 239, 226);
const char* const kMapFilter = "Quelmarch Map File (*.QVX)|*.QVX";

bool InMap(int32_t x, int32_t y) {
    return x >= 1 && x <= kMapColumns && y >= 1 && y <= kMapRows;
}

// Failures waiting to be told, so that no box opens in the middle of a
// repaint.
std::vector<std::string> unreported;

void ReportBadPictures() {
    std::vector<std::string> now;
    now.swap(unreported);
    for (const std::string& message : now) platform::ShowMessage(message);
}

void NoteBadPicture(const std::string& path, const std::string& why) {
    if (!badpictures.insert(path).second) return;
    unreported.push_back("The picture " + path + " cannot be shown: " + why);
    if (unreported.size() == 1) {
        QTimer::singleShot(0, Form1, [] { platform::Guarded(ReportBadPictures); });
    }
}

// Runs a handler when its control is clicked into; the click goes on to the
// control.
class ClickWatcher : public QObject {
public:
    ClickWatcher(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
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
    const std::pair<platform::Edit*, void (TForm1::*)()> clicks[] = {{Edit1, &TForm1::Edit1Click},
                                                                     {Edit2, &TForm1::Edit2Click},
                                                                     {Edit3, &TForm1::Edit3Click},
                                                                     {Edit4, &TForm1::Edit4Click},
                                                                     {Edit5, &TForm1::Edit5Click}};
    for (auto [e, handler] : clicks) {
        e->installEventFilter(
            new ClickWatcher(e, [this, handler = handler] { (this->*handler)(); }));
    }

    Image1 = new platform::ImageControl(this);
    Image1->setGeometry(552, 160, 105, 105);
    Image1->hide();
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
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowState(windowState() | Qt::WindowMaximized);
    FormCreate();
}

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
    const bool own = own_update_;
    own_update_ = false;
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
    programfolder = platform::ProgramFolder();
}

void TForm1::FormPaint() {
    DrawMap();
    DrawCursor();
}

void TForm1::newmapbtnClick() {
    NewMap();
    DrawMap();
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
    Form1 = new TForm1;
    platform::SetMainWindow(Form1);
    editor2frm = new Teditor2frm;
    copydata = new Tcopydata;
    joinmap = new Tjoinmap;
}

// ---- File commands -----------------------------------------------------------

void NewMap() {
    for (int x = 1; x <= kMapColumns; ++x) {
        for (int y = 1; y <= kMapRows; ++y) {
            TMapTile& t = mapdata.tiles[x][y];
            t.tileobject = 1;
            t.data = "NO DATA";
            t.x = 0;
            t.y = 0;
            t.map.Clear();
        }
    }
    mapdata.objectfile = "NONE";
    mapdata.mapname = "Untitled";
    mapdata.defaulttile = 1;
    mapdata.defaultx = -1;
    mapdata.defaulty = -1;
    Form1->SetCaption("Quelmarch map editor");
}

void SaveMapCommand() {
    mapdata.objectfile = objectfilename;
    mapdata.mapname = Form1->Edit1->Text();
    platform::FileDialogOptions options;
    options.filter = kMapFilter;
    options.default_ext = "QVX";
    options.initial_folder = programfolder;
    const auto chosen = platform::SaveFileDialog(options);
    if (!chosen) return;
    SaveMapFile(*chosen);
    Form1->SetCaption("Quelmarch map editor: " + *chosen);
}

void SaveMapFile(const std::string& path) {
    // Replaced as a whole: a failed save leaves the old map file as it was,
    // and a game reading it meanwhile never sees half a map.
    ::SaveMapFile(path, mapdata);
}

void LoadMapCommand() {
    platform::FileDialogOptions options;
    options.filter = kMapFilter;
    options.title = "Load a Map file";
    options.initial_folder = programfolder;
    const auto chosen = platform::OpenFileDialog(options);
    if (!chosen) return;
    LoadMapFile(*chosen);
    Form1->SetCaption("Quelmarch map editor: " + *chosen);
    cursorx = cursory = lastcursorx = lastcursory = 1;
    LoadWorldObjectCommand();
    FillObjectList();
    DrawMap();
    DrawCursor();
}

void LoadMapFile(const std::string& path) {
    ::LoadMapFile(path, mapdata);
    platform::Memo* script = editor2frm->script;
    script->Clear();
    std::vector<std::string> lines;
    for (int i = 1; i <= 50; ++i) lines.push_back(mapdata.startscript[i].Get());
    script->SetLines(lines);
}

void LoadWorldObjectCommand() {
    platform::FileDialogOptions options;
    options.filter = "World Object Files (*.wof)|*.WOF";
    options.title = "Load a World Object file";
    options.initial_folder = programfolder;
    const auto chosen = platform::OpenFileDialog(options);
    if (!chosen) return;
    LoadWorldObjectFile(*chosen);
    FillObjectList();
    DrawMap();
}

void LoadWorldObjectFile(const std::string& path) {
    objectfilename = path;
    ::LoadWorldObjectFile(path, worldobjects);
}

void FillObjectList() {
    std::vector<std::string> names;
    for (int i = 1; i <= kWorldObjects; ++i) {
        if (worldobjects[i].objectname == "Untitled World Object") break;
        names.push_back(worldobjects[i].objectname.Get());
    }
    Form1->worldobjectlist->SetItems(names);
}

// ---- Drawing -----------------------------------------------------------------

namespace {

std::string_view PictureName(int32_t number) {
    if (number < 1 || number > kWorldObjects) return {};
    return worldobjects[number].picturefile.View();
}

}  // namespace

std::string PicturePath(int32_t number) {
    const std::string_view name = PictureName(number);
    if (name.empty()) return programfolder;
    return platform::JoinPath(programfolder, name);
}

namespace {

// While the whole map is drawn, each object's picture name is resolved once
// and serves every square showing it; the files themselves are still read
// for every square.
std::unordered_map<int32_t, std::optional<std::string>>* mapresolved = nullptr;

std::optional<std::string> ResolvePicture(int32_t number) {
    std::string_view name = PictureName(number);
    // Pictures are stored relative to the program folder, often with a
    // leading separator.
    if (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    return platform::ResolveInside(programfolder, name);
}

}  // namespace

namespace {

// The resolved picture path of an object, whether or not a file is there.
std::optional<std::string> ResolvedPicture(int32_t number) {
    if (!mapresolved) return ResolvePicture(number);
    auto [it, added] = mapresolved->try_emplace(number);
    if (added) it->second = ResolvePicture(number);
    return it->second;
}

}  // namespace

std::string PictureFile(int32_t number) {
    const std::optional<std::string> found = ResolvedPicture(number);
    if (!found || !platform::FileExists(*found)) return {};
    return *found;
}

void DrawTile(int32_t x, int32_t y) {
    if (!InMap(x, y)) return;
    const TMapTile& tile = mapdata.tiles[x][y];
    const std::optional<std::string> path = ResolvedPicture(tile.tileobject);
    if (!path) return;
    if (!tile.data.Empty() && tile.data.View().front() == '!') return;
    try {
        Form1->Image1->LoadFromFile(*path);
    } catch (const platform::IoError& error) {
        // No file there: nothing is painted and the pixels stay.
        if (error.code() != platform::IoError::FileNotFound &&
            error.code() != platform::IoError::PathNotFound) {
            NoteBadPicture(*path, error.what());
        }
        return;
    } catch (const platform::Error& error) {
        // One bad picture must not stop the other squares.
        NoteBadPicture(*path, error.what());
        return;
    }
    platform::DrawPicture(Form1->Canvas(), (x - 1) * kSquareSize, (y - 1) * kSquareSize,
                          Form1->Image1->picture(), false);
    Form1->ShowDrawing();
}

void DrawMap() {
    std::unordered_map<int32_t, std::optional<std::string>> resolved;
    mapresolved = &resolved;
    struct Done {
        ~Done() { mapresolved = nullptr; }
    } done;
    for (int x = 1; x <= kMapColumns; ++x) {
        for (int y = 1; y <= kMapRows; ++y) DrawTile(x, y);
    }
    Form1->Edit1->SetText(mapdata.mapname.Get());
}

void DrawCursor() {
    DrawTile(lastcursorx, lastcursory);
    if (InMap(cursorx, cursory)) {
        platform::DrawPicture(Form1->Canvas(), (cursorx - 1) * kSquareSize,
                              (cursory - 1) * kSquareSize, Form1->crosshair->picture(), true);
        Form1->ShowDrawing();
    }
    lastcursorx = cursorx;
    lastcursory = cursory;
    Form1->Edit6->SetText(
        PicturePath(InMap(cursorx, cursory) ? mapdata.tiles[cursorx][cursory].tileobject : 0));
}

void ShowTileData() {
    if (InMap(cursorx, cursory)) {
        const TMapTile& tile = mapdata.tiles[cursorx][cursory];
        Form1->Edit2->SetText(platform::IntToStr(tile.x));
        Form1->Edit3->SetText(platform::IntToStr(tile.y));
        Form1->Edit4->SetText(tile.map.Get());
        Form1->Edit5->SetText(tile.data.Get());
    }
    Form1->Edit7->SetText(platform::IntToStr(cursorx));
    Form1->Edit8->SetText(platform::IntToStr(cursory));
}

}  // namespace quelcarto
