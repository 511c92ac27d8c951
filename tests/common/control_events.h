// Keys, mouse clicks and a window that counts what its handlers saw: what the
// tests of the controls send and look at.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cctype>
#include <string>
#include <vector>

#include "platform/windows/application.h"
#include "platform/windows/controls.h"

namespace quel::test {

// The event goes straight to target, whatever has the focus, and its handlers have run when this
// returns. No key release follows.
inline void Press(QWidget* target, int qt_key, const QString& text = QString(),
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, qt_key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

inline void Type(QWidget* target, const std::string& letters) {
    for (char c : letters) {
        // For letters only: the key is counted from Key_A, so 'c' gives Key_A + 2, which is Key_C,
        // while the text keeps its case. A capital is sent without the Shift modifier.
        Press(target, Qt::Key_A + (std::toupper(static_cast<unsigned char>(c)) - 'A'),
              QString(QChar(c)));
    }
}

// The point is in target's own coordinates. held names the buttons down after the event, so a left
// press passes LeftButton and its release NoButton.
inline void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void Click(QWidget* target, QPoint at) {
    Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// A window that counts what its handlers saw.
class TestForm : public platform::Form {
public:
    TestForm() : Form("Test", 200, 100) {}
    int shows = 0, hides = 0, closes = 0;
    bool closing_during_close = false;
    std::vector<int> keys_down;
    std::string keys_typed;
    int swallow_key = -1;
    char swallow_char = 0;

protected:
    void FormShow() override { ++shows; }
    void FormHide() override { ++hides; }
    void FormClose() override {
        ++closes;
        closing_during_close = platform::ProgramClosing();
    }
    void FormKeyDown(int& key, platform::Shift) override {
        // Noted before it may be swallowed, so a swallowed key is still in keys_down. The key is a
        // reference: setting it to 0 is what the caller sees.
        keys_down.push_back(key);
        if (key == swallow_key) key = 0;
    }
    void FormKeyPress(char& key) override {
        keys_typed += key;
        if (key == swallow_char) key = 0;
    }
};

}  // namespace quel::test
