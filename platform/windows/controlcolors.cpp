#include "platform/windows/controlcolors.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace platform {

void SetFontColor(QWidget& control, const QColor& colour) {
    QPalette p = control.palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    control.setPalette(p);
}

namespace {

// Text boxes draw their sunken frame in the system's colours whatever the
// colour of their window or their own, so a black box on a black window
// still shows where it is.
bool HasSystemFrame(const QWidget& control) {
    return qobject_cast<const QLineEdit*>(&control) ||
           qobject_cast<const QPlainTextEdit*>(&control);
}

}  // namespace

void KeepSystemFrame(QWidget& control) {
    QPalette p = control.palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    control.setPalette(p);
}

void SetBackgroundColor(QWidget& control, const QColor& colour) {
    QPalette p = control.palette();
    if (!HasSystemFrame(control)) p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    control.setPalette(p);
    control.setAutoFillBackground(true);
}

}  // namespace platform
