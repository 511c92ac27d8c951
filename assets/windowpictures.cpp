#include "assets/windowpictures.h"

#include <QImage>
#include <QString>

namespace assets {

platform::Picture WindowPicture(std::string_view name) {
    QImage image(QStringLiteral(":/windowpictures/") +
                 QString::fromLatin1(name.data(), qsizetype(name.size())));
    if (image.isNull()) return platform::Picture();
    return platform::Picture(image.convertToFormat(QImage::Format_RGB32));
}

}  // namespace assets
