#include "platform/windows/memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "platform/windows/controlcolors.h"

namespace platform {

Memo::Memo(QWidget* parent, int left, int top, int width, int height) : QPlainTextEdit(parent) {
    setGeometry(left, top, width, height);
    KeepSystemFrame(*this);
    SetWordWrap(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!setting_ && OnChange) Guarded(OnChange);
    });
}

namespace {

// The lines of a memo's text: one per line break, and one more for text after
// the last break. Text that ends with a break has no empty line after it.
QStringList LinesOf(const QString& text) {
    QStringList lines = text.split('\n');
    // A final break ends the last line rather than starting an empty one.
    if (text.isEmpty() || text.endsWith('\n')) lines.removeLast();
    return lines;
}

// Each line ended by a break, as the text of a memo holding them.
QString TextOf(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + '\n';
    return text;
}

}  // namespace

std::vector<std::string> Memo::Lines() const {
    std::vector<std::string> lines;
    for (const QString& line : LinesOf(toPlainText())) lines.push_back(ToAnsi(line));
    return lines;
}

void Memo::ReplaceText(const QString& text) {
    if (text == toPlainText()) return;
    setting_ = true;
    setPlainText(text);
    setting_ = false;
    if (OnChange) OnChange();
}

void Memo::SetLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << FromAnsi(line);
    ReplaceText(TextOf(list));
}

int Memo::LineCount() const {
    return static_cast<int>(LinesOf(toPlainText()).size());
}

std::string Memo::Line(int index) const {
    const QStringList lines = LinesOf(toPlainText());
    if (index < 0 || index >= lines.size()) throw ListIndexError(index);
    return ToAnsi(lines[index]);
}

void Memo::SetLine(int index, const std::string& line) {
    QStringList lines = LinesOf(toPlainText());
    if (index < 0 || index >= lines.size()) throw ListIndexError(index);
    lines[index] = FromAnsi(line);
    ReplaceText(TextOf(lines));
}

void Memo::AddLine(const std::string& line) {
    AddLines({line});
}

void Memo::AddLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Appended at the end rather than the whole text rebuilt, and all in one
    // edit, so a letter of many lines costs in proportion to its length and
    // is laid out once. The text is as if every line had been set at once: a
    // text typed without a final break gets one before the new lines.
    QTextDocument* doc = document();
    const QTextBlock last = doc->lastBlock();
    const bool open_line = last.length() > 1;  // text after the last break
    QString added;
    if (open_line) added += '\n';
    for (const std::string& line : lines) {
        added += FromAnsi(line);
        added += '\n';
    }
    // A change by the program is no step to undo, as a whole new text is not.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    // The caret stays where it was (at the start after Clear), as when the
    // text was set whole, so the reader sees the letter from its top.
    QTextCursor caret = textCursor();
    const int at = caret.position();
    setting_ = true;
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(added);
    if (textCursor().position() != at) {
        caret.setPosition(at);
        setTextCursor(caret);
    }
    setting_ = false;
    doc->setUndoRedoEnabled(undo);
    if (OnChange) OnChange();
}

void Memo::Clear() {
    ReplaceText(QString());
}

std::string Memo::Text() const {
    std::string text;
    for (const std::string& line : Lines()) text += line + "\r\n";
    return text;
}

void Memo::SetText(const std::string& text) {
    QString q = FromAnsi(text);
    q.replace("\r\n", "\n");
    q.replace('\r', '\n');
    ReplaceText(q);
}

void Memo::SetWordWrap(bool on) {
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

}  // namespace platform
