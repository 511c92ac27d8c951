/*
 * Keeps the log in the captions and colours of five labels, with no separate store of messages. A
 * new message moves the others up one label, and the oldest drops out at the top.
 */
#include "quelplay/game/messagelog.h"

#include <array>

#include "quelplay/game/gamewindow.h"

QColor ColourOf(int32_t number) {
    static constexpr std::array<QRgb, 16> kColours = {
        qRgb(0, 0, 0),       qRgb(0, 128, 0),   qRgb(0, 0, 128),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 128, 0), qRgb(128, 0, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 255, 0),   qRgb(0, 0, 255),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    // Number 14 gives yellow (255, 255, 0), while 16 or -1 falls back to entry 7.
    if (number < 0 || number > 15) return QColor(kColours[7]);
    return QColor(kColours[static_cast<size_t>(number)]);
}

QColor FontColour(const QWidget& label) {
    return label.palette().color(QPalette::WindowText);
}

void ShowMessageLine(const QColor& colour, const std::string& text) {
    Tgamefrm* form = GameWindow();
    platform::Label* lines[] = {form->msgline1, form->msgline2, form->msgline3, form->msgline4,
                                form->msgline5};
    // Runs from the top down so that each caption is copied before it is overwritten; the other
    // direction would repeat one caption in every line.
    for (int i = 0; i < 4; ++i) lines[i]->SetCaption(lines[i + 1]->Caption());
    lines[4]->SetCaption(text);
    for (int i = 0; i < 4; ++i) platform::SetFontColor(*lines[i], FontColour(*lines[i + 1]));
    platform::SetFontColor(*lines[4], colour);
}
