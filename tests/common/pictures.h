// Pictures written for tests, benchmarks and fuzzers: bitmaps the game and
// the editors read back. A picture that cannot be written stops the caller
// (an exception fails a test, a benchmark or a fuzz set-up) instead of
// leaving a fixture without its file.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <stdexcept>
#include <string>

namespace quel::test {

inline void SaveBitmap(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path), "BMP")) {
        throw std::runtime_error("cannot write the bitmap " + path);
    }
}

// A picture of width x height in colour fill, whose bottom-left pixel is
// corner (the transparent colour of a bitmap).
inline void WritePicture(const std::string& path, int width, int height, QColor fill,
                         QColor corner) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixelColor(0, height - 1, corner);
    SaveBitmap(image, path);
}
inline void WritePicture(const std::string& path, int width, int height, QColor fill) {
    WritePicture(path, width, height, fill, fill);
}

}  // namespace quel::test
