/*
 * Supplies the shared steps from which the picture makers build an image. Opaque pictures begin
 * with Blank; keyed ones begin with Canvas and pass through Flatten once the painting is done. The
 * helpers that take a painter save and restore its state, so their pens, brushes and hints do not
 * leak into the caller's next strokes. Grain rewrites pixels directly and makes them opaque, so it
 * belongs after Flatten and after the painter has ended.
 */
#include "assets/drawing.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace genpictures {

QImage Blank(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}
// Reads the rows as 32-bit ARGB, the format Canvas gives, and makes a new image of the same size.
// Alpha 128 is the dividing line: an edge pixel of alpha 127 becomes the key colour, one of 128
// keeps its own colour at full strength.
QImage Flatten(const QImage& argb) {
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // A drawn pixel that happens to equal the key colour is moved to 254, 0, 254, or it
            // would turn transparent along with the background.
            line[x] = qAlpha(in[x]) >= 128
                          ? (qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x])) == kKey.rgb()
                                 ? qRgb(254, 0, 254)
                                 : qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x])))
                          : kKey.rgb();
        }
    }
    // The bottom-left pixel tells which colour is transparent, so it is forced to the key even if
    // something was drawn there.
    out.setPixelColor(0, out.height() - 1, kKey);
    return out;
}

void Grain(QImage& img, int amount, quint32 seed, const QColor* skip) {
    QRandomGenerator rng(seed);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Key pixels must stay exact to be recognised later, so they are passed over. They use
            // up no random number either.
            if (skip && line[x] == skip->rgb()) continue;
            // With amount 4 the generator gives 0 to 8, so d runs from -4 to 4. The same d goes to
            // all three channels, which shifts the brightness rather than the hue.
            int d = int(rng.bounded(2 * amount + 1)) - amount;
            line[x] =
                qRgb(std::clamp(qRed(line[x]) + d, 0, 255), std::clamp(qGreen(line[x]) + d, 0, 255),
                     std::clamp(qBlue(line[x]) + d, 0, 255));
        }
    }
}

// Centres fall inside area, but nothing clips the discs, so a blotch can reach up to maxR beyond
// it. The position, radius and opacity all come from one generator; an extra draw in the loop
// would change the later blotches.
void Blotches(QPainter& p, QRectF area, int count, QColor colour, int maxAlpha, double minR,
              double maxR, quint32 seed) {
    QRandomGenerator rng(seed);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        QPointF c(area.left() + rng.generateDouble() * area.width(),
                  area.top() + rng.generateDouble() * area.height());
        double r = minR + rng.generateDouble() * (maxR - minR);
        QRadialGradient g(c, r);
        QColor a = colour;
        // The added 1 makes the range 1 to maxAlpha, which must be positive.
        a.setAlpha(int(rng.bounded(maxAlpha) + 1));
        QColor b = colour;
        // The outer stop keeps the hue at alpha 0, so only the opacity changes towards the rim.
        b.setAlpha(0);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

void Vignette(QPainter& p, QRectF area, QColor dark, double strength) {
    p.save();
    // The radius is half the diagonal, so full darkness is reached just at the corners. In a 688
    // by 446 picture it is about 410: the middle of the top edge, 223 away, lies within the clear
    // 0.6 and is not darkened.
    QRadialGradient g(area.center(), std::hypot(area.width(), area.height()) / 2);
    QColor clear = dark;
    clear.setAlpha(0);
    QColor full = dark;
    full.setAlpha(int(255 * strength));
    g.setColorAt(0, clear);
    g.setColorAt(0.6, clear);
    g.setColorAt(1, full);
    p.fillRect(area, g);
    p.restore();
}

QFont Font(const QString& family, int pixels, bool bold, bool italic) {
    QFont f(family);
    // A size in pixels keeps lettering independent of the device's resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void GoldText(QPainter& p, const QString& text, const QFont& font, double centreX, double baseline,
              QColor top, QColor bottom) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // The text is laid out at the origin and measured, so it is centred by its visible outline,
    // not by its advance width. Its baseline is at y 0, so the vertical shift is simply baseline.
    QRectF b = path.boundingRect();
    path.translate(centreX - b.center().x(), baseline);
    // Measured again after the move, because the gradient below needs the final position.
    b = path.boundingRect();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(2, 2);
    p.fillPath(path, QColor(20, 10, 0, 150));  // shadow
    p.translate(-2, -2);
    // The 3 pixel stroke straddles the letter's edge; the gold fill that follows covers its inner
    // half and leaves about 1.5 pixels of dark rim.
    p.setPen(QPen(QColor(48, 24, 4), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(0.5, QColor(232, 184, 64));
    g.setColorAt(1, bottom);
    p.fillPath(path, g);
    p.setPen(QPen(QColor(255, 250, 210, 120), 1));
    p.drawPath(path);
    p.restore();
}

void GoldBorder(QPainter& p, QRectF r, double width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(250, 220, 120));
    g.setColorAt(0.5, QColor(170, 110, 30));
    g.setColorAt(1, QColor(240, 200, 90));
    p.setPen(QPen(QBrush(g), width));
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its rectangle, so moving in by half the width keeps the band inside
    // r: width 4 moves in 2 and covers 0 to 4.
    p.drawRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    p.setPen(QPen(QColor(40, 20, 4), 1));
    p.drawRect(r.adjusted(width + 1, width + 1, -width - 1, -width - 1));
    p.setPen(QPen(QColor(60, 30, 6), 1));
    p.setBrush(QColor(255, 228, 130));
    for (QPointF c :
         {r.topLeft() + QPointF(width, width), r.topRight() + QPointF(-width, width),
          r.bottomLeft() + QPointF(width, -width), r.bottomRight() + QPointF(-width, -width)}) {
        p.drawEllipse(c, width * 0.9, width * 0.9);
    }
    p.restore();
}

// Shapes are given in castle units, multiplied by scale, with heights subtracted from baseY
// because y grows downwards. The walls span 0 to 64 units from x, and the roofs overhang by 2 on
// either side.
void Castle(QPainter& p, double x, double baseY, double scale, QColor fill, QColor window) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    auto tower = [&](double tx, double w, double h, bool spire) {
        p.drawRect(QRectF(x + tx * scale, baseY - h * scale, w * scale, h * scale));
        if (spire) {
            // The peak rises 1.3 times the tower's width above the wall: a tower 12 wide and 34
            // high peaks at 49.6.
            QPolygonF roof;
            roof << QPointF(x + (tx - 2) * scale, baseY - h * scale)
                 << QPointF(x + (tx + w / 2) * scale, baseY - (h + w * 1.3) * scale)
                 << QPointF(x + (tx + w + 2) * scale, baseY - h * scale);
            p.drawPolygon(roof);
        } else {
            // Battlements are 2 wide and start every 4 units. For the wall from 12 to 52 they
            // start at 12, 16 and so on to 48, which makes ten.
            for (double bx = tx; bx < tx + w - 1; bx += 4)
                p.drawRect(QRectF(x + bx * scale, baseY - (h + 3) * scale, 2 * scale, 3 * scale));
        }
    };
    tower(0, 12, 34, true);
    tower(12, 40, 20, false);
    tower(24, 14, 44, true);
    tower(52, 12, 30, true);
    p.setBrush(window);
    p.drawEllipse(QPointF(x + 31 * scale, baseY - 30 * scale), 1.5 * scale, 2.5 * scale);
    p.drawEllipse(QPointF(x + 6 * scale, baseY - 24 * scale), 1.2 * scale, 2 * scale);
    p.drawEllipse(QPointF(x + 58 * scale, baseY - 20 * scale), 1.2 * scale, 2 * scale);
    QPainterPath gate;
    gate.moveTo(x + 28 * scale, baseY);
    gate.lineTo(x + 28 * scale, baseY - 8 * scale);
    // The arc starts where the left side ended, at 180 degrees, and the negative sweep carries it
    // clockwise over the top to the right side.
    gate.arcTo(QRectF(x + 28 * scale, baseY - 12 * scale, 8 * scale, 8 * scale), 180, -180);
    gate.lineTo(x + 36 * scale, baseY);
    gate.closeSubpath();
    p.fillPath(gate, QColor(20, 10, 4));
    p.restore();
}

}  // namespace genpictures
