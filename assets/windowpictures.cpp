/*
 * Turns a picture name into a Qt resource path and loads the picture from there, at once or when a
 * control first shows.
 */
#include "assets/windowpictures.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <string>

namespace assets {

namespace {

QString ResourcePath(std::string_view name) {
    return QStringLiteral(":/windowpictures/") +
           QString::fromLatin1(name.data(), qsizetype(name.size()));
}

}  // namespace

platform::Picture WindowPicture(std::string_view name) {
    QImage image(ResourcePath(name));
    if (image.isNull()) return platform::Picture();
    return platform::Picture(image.convertToFormat(QImage::Format_RGB32));
}

void SetWindowPictureWhenShown(platform::ImageControl& control, std::string_view name) {
    // Only an auto-sized control needs the size before the picture.
    const QSize size = control.AutoSize() ? QImageReader(ResourcePath(name)).size() : QSize();
    // The lambda runs later, so it keeps its own copy of the name: the text behind the string_view
    // may be gone by then.
    control.SetPictureWhenShown([name = std::string(name)] { return WindowPicture(name); }, size);
}

}  // namespace assets
