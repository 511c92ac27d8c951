// The drawing the pictures share: canvases and keying, grain and stains,
// lettering and borders in gold, a castle on the skyline.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace genpictures {

// The transparent colour of every keyed picture.
inline const QColor kKey(255, 0, 255);

QImage Blank(int w, int h, QColor fill);

// A picture to be keyed: drawn with antialiasing on a clear background, then
// flattened so every pixel is either fully its colour or the key colour, with
// no pink fringe where an edge was blended.
QImage Canvas(int w, int h);
QImage Flatten(const QImage& argb);

// Fine grain: every pixel's brightness moves by up to +-amount.
void Grain(QImage& img, int amount, quint32 seed, const QColor* skip = nullptr);

// Soft blotches of a colour, like stains in old paper or moss on stone.
void Blotches(QPainter& p, QRectF area, int count, QColor colour, int maxAlpha, double minR,
              double maxR, quint32 seed);

// Darkens the borders of a picture towards its edges.
void Vignette(QPainter& p, QRectF area, QColor dark, double strength);

QFont Font(const QString& family, int pixels, bool bold = false, bool italic = false);

// Text with a dark outline and a vertical gold gradient, centred on centreX.
void GoldText(QPainter& p, const QString& text, const QFont& font, double centreX, double baseline,
              QColor top = QColor(255, 236, 140), QColor bottom = QColor(176, 112, 24));

// A gold border with a thin dark line inside and corner studs.
void GoldBorder(QPainter& p, QRectF r, double width);

// A castle silhouette with towers and battlements standing on baseY.
void Castle(QPainter& p, double x, double baseY, double scale, QColor fill, QColor window);

}  // namespace genpictures
