// Modal boxes and file dialogs. Every box of the programs goes through here,
// so tests answer them from a DialogScript instead of a person.
#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// All texts are Windows-1252 bytes, as the game stores them.

// A plain message box with an OK button; the caption is the application title.
void ShowMessage(const std::string& text);
// A yes/no question; true for Yes.
bool AskYesNo(const std::string& text, const std::string& caption = "");
// Input box: returns the typed text, or default_text when cancelled.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& default_text);
// Input query: true and value set when OK; false (value unchanged) when cancelled.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

struct FileDialogOptions {
    std::string filter{};  // "Quelmarch Map File (*.QVX)|*.QVX" (pairs split by '|')
    std::string title{};   // empty: the platform's default
    std::string initial_folder{};
    std::string default_ext{};  // added when the typed name has none
    std::string file_name{};    // name filled in when the dialog opens
    // Open dialogs: refuse a missing file (a message, and the dialog stays
    // open). An existing file is found whatever its letter case.
    bool must_exist = false;
    // Save dialogs: ask (yes/no) before replacing a file that exists under
    // the chosen name in any letter case; No keeps the dialog open.
    bool confirm_overwrite = false;
};
// The chosen full path, or nothing when cancelled. A path is given and taken as
// this system's path bytes; captions and filters are Windows-1252 text.
std::optional<std::string> OpenFileDialog(const FileDialogOptions& options);
std::optional<std::string> SaveFileDialog(const FileDialogOptions& options);
// Open dialog for pictures, with a preview.
std::optional<std::string> OpenPictureDialog(const FileDialogOptions& options);
// The filter "Desc|*.a;*.b|Desc2|*.c" in the form the file dialog takes:
// "Desc (*.[aA] *.[bB])", ... (extensions match in any case).
QStringList FileDialogNameFilters(const std::string& filter);

// The scripted stand-in for a person at the boxes. While one is installed every
// box takes its answer from the queue (in order) and is recorded; a box with no
// queued answer records itself and throws ScriptMissing, which fails the test.
class DialogScript {
public:
    enum class Kind {
        Message,
        Error,
        YesNo,
        InputBox,
        InputQuery,
        OpenFile,
        SaveFile,
        OpenPicture
    };
    struct Shown {
        Kind kind;
        std::string caption;
        std::string text;  // message, question or prompt; the filter for file dialogs
    };
    struct Answer {
        bool ok = true;          // OK / Yes; false for Cancel / No
        std::string value;       // typed text or chosen path
        bool has_value = false;  // Ok() alone keeps the box's own text
    };
    struct ScriptMissing {
        Shown shown;
    };

    DialogScript();   // installs itself
    ~DialogScript();  // uninstalls
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Message and error boxes need no queued answer unless strict_messages is
    // set: they are recorded and acknowledged with OK.
    bool strict_messages = false;
    // Ok() on an input box keeps its default text; on a file dialog it takes the
    // dialog's file_name (nothing when that is empty). A chosen path without an
    // extension gets the dialog's default_ext, as a typed name would. A chosen
    // path goes through the dialog's must_exist and confirm_overwrite checks:
    // their message or question is a box of its own (recorded, and the
    // question answered from the queue), and a refused path takes the next
    // answer, as a person would choose again.
    DialogScript& Ok();                             // OK / Yes
    DialogScript& Cancel();                         // Cancel / No
    DialogScript& Type(const std::string& text);    // an input box or query answered with OK
    DialogScript& Choose(const std::string& path);  // a file dialog answered with a path

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> Messages() const;  // texts of message boxes, in order
    std::vector<std::string> Errors() const;    // texts of error boxes, in order (as shown,
                                                // with their final full stop)
    size_t pending() const { return answers_.size(); }

    static DialogScript* Active();
    // Used by the boxes themselves.
    Answer Take(Kind kind, const std::string& caption, const std::string& text);

private:
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    DialogScript* previous_;
};

// The box behind ShowMessage and the standard error box: an OK box of that
// kind (Message or Error) with the application title as caption.
void ShowPlainBox(DialogScript::Kind kind, const std::string& text);

}  // namespace platform
