#include "platform/windows/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSpacerItem>
#include <QStringList>
#include <QStyle>

#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/heldboxes.h"
#include "platform/windows/screencolormap.h"

namespace platform {

namespace {

DialogScript* g_active = nullptr;

QString PathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString CaptionOr(const std::string& caption) {
    return FromAnsi(caption.empty() ? Title() : caption);
}

bool IsMessageKind(DialogScript::Kind kind) {
    return kind == DialogScript::Kind::Message || kind == DialogScript::Kind::Error;
}

// The boxes' buttons carry their text only, as on the original platform,
// whatever icons the desktop's style would put on them. A dialog makes some of
// its buttons only when first shown, so they are stripped then. (A file
// dialog's tool buttons keep theirs: they have no text.)
class PlainButtonsOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            for (QDialogButtonBox* row : watched->findChildren<QDialogButtonBox*>()) {
                for (QAbstractButton* b : row->buttons()) b->setIcon(QIcon());
            }
        }
        return false;
    }
};

void UsePlainButtons(QDialog& dialog) {
    dialog.installEventFilter(new PlainButtonsOnShow(&dialog));
}

// The width a title bar needs to show a caption whole: the caption in the
// bold face title bars commonly use, beside the window icon and the three
// buttons, each about as wide as the bar is high, and the bar's margins.
int TitleBarWidth(const QString& caption) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int button = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(bold).horizontalAdvance(caption) + 5 * button;
}

// A box sizes itself to its text, so a short text ("Disk full.") under a
// long caption left the caption cut in the title bar. When the box is about
// to be shown its layout is complete; it gets a row as wide as the caption
// needs, before the box fixes its size from its layout.
class CaptionRoomOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !box || !box->layout() || done_) return false;
        done_ = true;
        auto* room = new QSpacerItem(TitleBarWidth(box->windowTitle()), 0, QSizePolicy::Fixed,
                                     QSizePolicy::Fixed);
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
        } else {
            box->layout()->addItem(room);
        }
        box->layout()->activate();
        return false;
    }

private:
    bool done_ = false;
};

void MakeRoomForCaption(QDialog& box) {
    box.installEventFilter(new CaptionRoomOnShow(&box));
}

}  // namespace

// --- The scripted person ------------------------------------------------------

DialogScript::DialogScript() : previous_(g_active) {
    g_active = this;
}

DialogScript::~DialogScript() {
    if (g_active == this) g_active = previous_;
}

DialogScript& DialogScript::Ok() {
    answers_.push_back(Answer{true, "", false});
    return *this;
}

DialogScript& DialogScript::Cancel() {
    answers_.push_back(Answer{false, "", false});
    return *this;
}

DialogScript& DialogScript::Type(const std::string& text) {
    answers_.push_back(Answer{true, text, true});
    return *this;
}

DialogScript& DialogScript::Choose(const std::string& path) {
    answers_.push_back(Answer{true, path, true});
    return *this;
}

std::vector<std::string> DialogScript::Messages() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown_) {
        if (s.kind == Kind::Message) texts.push_back(s.text);
    }
    return texts;
}

std::vector<std::string> DialogScript::Errors() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown_) {
        if (s.kind == Kind::Error) texts.push_back(s.text);
    }
    return texts;
}

DialogScript* DialogScript::Active() {
    return g_active;
}

DialogScript::Answer DialogScript::Take(Kind kind, const std::string& caption,
                                        const std::string& text) {
    shown_.push_back(Shown{kind, caption, text});
    if (IsMessageKind(kind) && !strict_messages) return Answer{true, "", false};
    if (answers_.empty()) throw ScriptMissing{shown_.back()};
    Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// --- Boxes --------------------------------------------------------------------

void ShowPlainBox(DialogScript::Kind kind, const std::string& whole_text) {
    const std::string text = CutBoxText(whole_text);
    if (HoldBackBox(kind, text)) return;
    if (DialogScript* script = DialogScript::Active()) {
        script->Take(kind, Title(), text);
        return;
    }
    const auto icon =
        kind == DialogScript::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // A box may come before the first window.
    UseScreenColormapForWindows();
    QMessageBox box(icon, FromAnsi(Title()), FromAnsi(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Game texts are plain: "<b> to buy" is no markup.
    box.setTextFormat(Qt::PlainText);
    UsePlainButtons(box);
    MakeRoomForCaption(box);
    box.exec();
}

void ShowMessage(const std::string& text) {
    ShowPlainBox(DialogScript::Kind::Message, text);
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    if (DialogScript* script = DialogScript::Active()) {
        return script->Take(DialogScript::Kind::YesNo, caption.empty() ? Title() : caption, text)
            .ok;
    }
    QMessageBox box(QMessageBox::Question, CaptionOr(caption), FromAnsi(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    UsePlainButtons(box);
    MakeRoomForCaption(box);
    return box.exec() == QMessageBox::Yes;
}

namespace {

bool AskForText(DialogScript::Kind kind, const std::string& caption, const std::string& prompt,
                std::string& value) {
    if (DialogScript* script = DialogScript::Active()) {
        const DialogScript::Answer answer = script->Take(kind, caption, prompt);
        if (answer.ok && answer.has_value) value = answer.value;
        return answer.ok;
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(FromAnsi(caption));
    dialog.setLabelText(FromAnsi(prompt));
    dialog.setTextValue(FromAnsi(value));
    // The prompt is plain text, as in the message boxes.
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    UsePlainButtons(dialog);
    MakeRoomForCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    value = ToAnsi(dialog.textValue());
    return true;
}

}  // namespace

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& default_text) {
    std::string value = default_text;
    if (!AskForText(DialogScript::Kind::InputBox, caption, prompt, value)) return default_text;
    return value;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    return AskForText(DialogScript::Kind::InputQuery, caption, prompt, value);
}

// --- File dialogs -------------------------------------------------------------

namespace {

// "*.QVX" -> "*.[qQ][vV][xX]": the programs' filters name extensions in one
// case while worlds made on Windows use any.
QString CaseFreePattern(const QString& pattern) {
    QString out;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            out += '[';
            out += c.toLower();
            out += c.toUpper();
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QStringList FileDialogNameFilters(const std::string& filter) {
    // "Desc|*.a;*.b|Desc2|*.c" -> "Desc (*.a *.b)", "Desc2 (*.c)"
    const QStringList parts = FromAnsi(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << CaseFreePattern(p.trimmed());
        }
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

namespace {

enum class FileDialogKind { Open, Save, Picture };

std::string WithDefaultExt(const std::string& path, const std::string& default_ext) {
    if (default_ext.empty()) return path;
    const std::string::size_type slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') != std::string::npos) return path;
    std::string ext = default_ext;
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    return path + "." + ext;
}

// What the dialog makes of a chosen path before it closes, the same for a
// person and for a script: an open dialog that wants an existing file refuses
// a missing one, and a save dialog that confirms asks before it replaces a
// file. Worlds made on Windows name files in any letter case, and the file
// routines find a file whatever its case, so the checks do too ("map.qvx"
// would replace "MAP.QVX"). Nothing: the dialog stays open for another choice.
std::optional<std::string> CheckChoice(FileDialogKind kind, const FileDialogOptions& options,
                                       const std::string& path) {
    const std::optional<std::string> existing = ResolveExisting(path);
    if (kind != FileDialogKind::Save) {
        if (!options.must_exist || (existing && FileExists(*existing))) return path;
        ShowMessage(ShownPath(FileNamePart(path)) +
                    "\nFile not found.\nCheck the file name and try again.");
        return std::nullopt;
    }
    if (!options.confirm_overwrite || !existing || !FileExists(*existing)) return path;
    const std::string caption = options.title.empty() ? "Confirm Save As" : options.title;
    if (!AskYesNo(
            ShownPath(FileNamePart(*existing)) + " already exists.\nDo you want to replace it?",
            caption)) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> RunFileDialog(FileDialogKind kind, const FileDialogOptions& options) {
    if (DialogScript* script = DialogScript::Active()) {
        const DialogScript::Kind script_kind =
            kind == FileDialogKind::Open   ? DialogScript::Kind::OpenFile
            : kind == FileDialogKind::Save ? DialogScript::Kind::SaveFile
                                           : DialogScript::Kind::OpenPicture;
        // A refused choice leaves the dialog open: the next answer is taken.
        for (;;) {
            const DialogScript::Answer answer =
                script->Take(script_kind, options.title, options.filter);
            if (!answer.ok) return std::nullopt;
            const std::string path = answer.has_value ? answer.value : options.file_name;
            if (path.empty()) return std::nullopt;
            if (auto taken =
                    CheckChoice(kind, options, WithDefaultExt(path, options.default_ext))) {
                return taken;
            }
        }
    }

    QFileDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    UsePlainButtons(dialog);
    // The case-free patterns are for the matching, not for reading.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!options.title.empty()) dialog.setWindowTitle(FromAnsi(options.title));
    const QStringList filters = FileDialogNameFilters(options.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!options.initial_folder.empty()) dialog.setDirectory(PathToQt(options.initial_folder));
    if (!options.default_ext.empty()) {
        QString ext = FromAnsi(options.default_ext);
        if (ext.startsWith('.')) ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
    }
    if (!options.file_name.empty()) dialog.selectFile(PathToQt(options.file_name));
    // Existence and replacing are checked by CheckChoice, whatever the case.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);

    QLabel* preview = nullptr;
    if (kind == FileDialogKind::Picture) {
        preview = new QLabel(&dialog);
        preview->setFixedSize(160, 160);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::StyledPanel);
        // The preview stands in a column of its own right of the dialog's parts.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        }
        QObject::connect(
            &dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
                QPixmap pixmap(path);
                if (pixmap.isNull()) {
                    preview->clear();
                    return;
                }
                if (pixmap.width() > preview->width() || pixmap.height() > preview->height()) {
                    pixmap = pixmap.scaled(preview->size(), Qt::KeepAspectRatio);
                }
                preview->setPixmap(pixmap);
            });
    }

    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return std::nullopt;
        if (auto taken = CheckChoice(kind, options, PathFromQt(chosen.first()))) return taken;
    }
}

}  // namespace

std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) {
    return RunFileDialog(FileDialogKind::Open, options);
}

std::optional<std::string> SaveFileDialog(const FileDialogOptions& options) {
    return RunFileDialog(FileDialogKind::Save, options);
}

std::optional<std::string> OpenPictureDialog(const FileDialogOptions& options) {
    return RunFileDialog(FileDialogKind::Picture, options);
}

}  // namespace platform
