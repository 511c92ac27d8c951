// A multi-line text box.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "platform/windows/events.h"

namespace platform {

// A multi-line text box; its lines are the lines of the text (long lines that
// wrap on screen stay one line). A text that ends with a line break has no
// empty line after it: typed "a", Enter, "b", Enter is the two lines a and b.
class Memo : public QPlainTextEdit {
public:
    Memo(QWidget* parent, int left, int top, int width, int height);
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    int LineCount() const;
    std::string Line(int index) const;                 // ListIndexError outside 0..LineCount()-1
    void SetLine(int index, const std::string& line);  // the same range
    void AddLine(const std::string& line);
    // Many lines added as one change: one OnChange, one layout.
    void AddLines(const std::vector<std::string>& lines);
    void Clear();
    // The lines, each ended by CR LF.
    std::string Text() const;
    void SetText(const std::string& text);
    void SetReadOnly(bool on) { setReadOnly(on); }
    void SetBorder(bool on) { setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }
    void SetWordWrap(bool on);
    // A change of the text, typed (inside Guarded) or by the program (directly).
    Event OnChange;

private:
    // Replaces the whole text as the program does: one OnChange when it changed.
    void ReplaceText(const QString& text);
    bool setting_ = false;
};

}  // namespace platform
