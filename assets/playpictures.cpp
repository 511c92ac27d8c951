/*
 * Paints the larger window pictures in layers and saves them one by one. A background comes first,
 * then ornament and lettering through a painter; that painter must end before the passes that
 * rewrite pixels, such as Grain and BurntEdges. Where there is a gold border, a second painter
 * adds it last so that the grain does not roughen it. The frame beams go another way, from Canvas
 * through Beam to Flatten, because parts of them must stay transparent.
 */
#include "assets/playpictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/drawing.h"
#include "assets/picturefiles.h"

namespace genpictures {

namespace {

// Covers the whole image, so its earlier fill does not matter. It opens its own painter and
// afterwards changes pixels, so the caller must not have a painter active on img. The layers use
// consecutive seeds: 101 gives stains from 101, light patches from 102 and grain from 103.
void Parchment(QImage& img, quint32 seed) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = img.rect();
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0, QColor(240, 222, 176));
    base.setColorAt(0.5, QColor(232, 208, 156));
    base.setColorAt(1, QColor(222, 192, 138));
    p.fillRect(r, base);
    Blotches(p, r, 90, QColor(170, 120, 60), 40, 10, 70, seed);
    Blotches(p, r, 40, QColor(255, 245, 215), 60, 20, 90, seed + 1);
    Vignette(p, r, QColor(110, 60, 20), 0.75);
    p.end();
    Grain(img, 7, seed + 2);
}

// Burns the edges of a parchment picture irregularly into a dark surround.
void BurntEdges(QImage& img, quint32 seed, QColor outside) {
    QRandomGenerator rng(seed);
    const int w = img.width(), h = img.height();
    // Holds a burn depth for each column along the top and bottom and for each row along the left
    // and right.
    std::vector<double> top(w), bottom(w), left(h), right(h);
    // A random walk: the slope dv drifts between -1 and 1 and moves the depth by at most 0.6 per
    // pixel, so the edge meanders instead of jumping. The depth stays between 2 and 10. The four
    // calls share one generator, so their order affects the shape.
    auto wobble = [&](std::vector<double>& edge) {
        double v = 4, dv = 0;
        for (double& e : edge) {
            dv = std::clamp(dv + rng.generateDouble() - 0.5, -1.0, 1.0);
            v = std::clamp(v + dv * 0.6, 2.0, 10.0);
            e = v;
        }
    };
    wobble(top);
    wobble(bottom);
    wobble(left);
    wobble(right);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The distance inside the nearest burnt line, negative beyond it. With a top depth of
            // 4, row 2 gives -2 and takes the outside colour, while row 6 gives 2 if the other
            // sides are farther away.
            double d =
                std::min({y - top[x], h - 1 - y - bottom[x], x - left[y], w - 1 - x - right[y]});
            if (d < 0) {
                line[x] = outside.rgb();
            } else if (d < 5) {  // scorched rim
                // Brightness climbs from 0.35 at the burnt line to 1 at distance 5, so red meets
                // the untouched paper without a step; at distance 2 it is 0.61. Green and blue are
                // cut further, which turns the rim brown.
                double k = 0.35 + 0.13 * d;
                line[x] = qRgb(int(qRed(line[x]) * k), int(qGreen(line[x]) * k * 0.9),
                               int(qBlue(line[x]) * k * 0.8));
            }
        }
    }
}

void NewsBackground() {
    QImage img = Blank(688, 446, QColor(0, 0, 0));
    Parchment(img, 101);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Masthead above the title line.
    GoldText(p, "The Quelmarch Chronicle", Font("Z003", 40, false, true), 344, 52,
             QColor(150, 60, 20), QColor(80, 24, 6));
    // Ruled lines under the items and flourishes at the sides.
    p.setPen(QPen(QColor(150, 110, 60, 110), 1));
    // Seventeen lines, from y 112 to 112 + 16 * 16 = 368.
    for (int k = 0; k < 17; ++k) p.drawLine(QPointF(44, 112 + 16 * k), QPointF(644, 112 + 16 * k));
    p.setPen(QPen(QColor(120, 60, 20), 2));
    p.drawLine(QPointF(60, 64), QPointF(628, 64));
    p.drawLine(QPointF(60, 68), QPointF(628, 68));
    QPainterPath swirl;
    for (int side : {0, 1}) {
        double x0 = side ? 640 : 48;
        // The sign mirrors the curve: the left one runs from 48 to 188, the right one from 640
        // back to 500.
        double s = side ? -1 : 1;
        swirl.moveTo(x0, 380);
        swirl.cubicTo(x0 + 40 * s, 360, x0 + 80 * s, 420, x0 + 140 * s, 396);
    }
    p.setPen(QPen(QColor(110, 50, 16, 160), 2));
    // The painter has no brush yet, so the curves stay open strokes. Setting the wax brush earlier
    // would fill them.
    p.drawPath(swirl);
    // A wax seal at the lower right.
    QRadialGradient wax(QPointF(610, 396), 26);
    wax.setColorAt(0, QColor(200, 40, 30));
    wax.setColorAt(1, QColor(110, 10, 10));
    p.setPen(QPen(QColor(80, 6, 6), 2));
    p.setBrush(wax);
    p.drawEllipse(QPointF(610, 396), 24, 22);
    p.setPen(QColor(250, 190, 150));
    p.setFont(Font("Z003", 30, false, true));
    p.drawText(QRectF(586, 372, 48, 48), Qt::AlignCenter, "Q");
    p.end();
    // Runs after the painting so that the burn also eats into any ornament near the edge.
    BurntEdges(img, 103, QColor(60, 30, 10));
    SaveWindow(img, "newsbg.jpg");
}

// A road winding towards mountains and a castle, with a parchment plate in the
// middle for the blue "Now Entering..." text and the screen's name.
void LoadingPicture() {
    QImage img = Blank(314, 230, QColor(0, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here the layers go from back to front, each one covering what lies behind it.
    QLinearGradient sky(0, 0, 0, 230);
    sky.setColorAt(0, QColor(60, 90, 150));
    sky.setColorAt(0.6, QColor(190, 200, 210));
    sky.setColorAt(1, QColor(120, 150, 80));
    p.fillRect(img.rect(), sky);
    Blotches(p, QRectF(0, 0, 314, 90), 25, QColor(255, 255, 255), 120, 12, 30, 201);
    // Draws a filled skyline down to the bottom of the picture. The absolute sine makes humps and
    // the faster second wave breaks their regularity. A crest can stand 1.3 times amp above base:
    // base 150 with amp 60 stays at or below y 72.
    auto ridge = [&](double base, double amp, double freq, QColor c, double phase) {
        QPainterPath m;
        m.moveTo(0, 230);
        for (int x = 0; x <= 314; x += 3)
            m.lineTo(x, base - amp * std::fabs(std::sin(x * freq + phase)) -
                            amp * 0.3 * std::sin(x * freq * 3.7));
        m.lineTo(314, 230);
        m.closeSubpath();
        p.fillPath(m, c);
    };
    ridge(150, 60, 0.02, QColor(90, 100, 130), 0.4);
    ridge(175, 35, 0.035, QColor(70, 110, 60), 1.3);
    Castle(p, 230, 168, 0.9, QColor(60, 56, 70), QColor(255, 220, 120));
    ridge(215, 18, 0.05, QColor(50, 90, 36), 2.1);
    // The road.
    QPainterPath road;
    // The road narrows with distance, from 60 pixels wide at the bottom edge to 7 at its far end.
    road.moveTo(120, 230);
    road.cubicTo(150, 210, 200, 200, 255, 170);
    road.lineTo(262, 170);
    road.cubicTo(220, 200, 190, 215, 180, 230);
    road.closeSubpath();
    p.fillPath(road, QColor(180, 150, 100));
    // The plate for the text.
    QImage plate = Blank(230, 130, QColor(0, 0, 0));
    Parchment(plate, 207);
    // Lets a little of the landscape show through the plate. The opacity is put back to 1
    // afterwards, or the plate's outline would be faint too.
    p.setOpacity(0.88);
    p.drawImage(42, 42, plate);
    p.setOpacity(1);
    p.setPen(QPen(QColor(110, 70, 20), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(42, 42, 230, 130), 6, 6);
    p.end();
    Grain(img, 4, 209);
    QPainter b(&img);
    GoldBorder(b, img.rect(), 4);
    b.end();
    SaveWindow(img, "loading.jpg");
}

// One carved wooden beam with gold studs, laid along the long side of a
// keyed picture; thickness counts from the edge at 'from'.
void Beam(QImage& img, bool horizontal, int from, int thickness, int endGap) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Only an upright beam is shortened by endGap; a lying one spans the full width.
    const int length = horizontal ? img.width() : img.height();
    QRectF r = horizontal ? QRectF(0, from, length, thickness)
                          : QRectF(from, 0, thickness, length - endGap);
    QLinearGradient g = horizontal ? QLinearGradient(0, r.top(), 0, r.bottom())
                                   : QLinearGradient(r.left(), 0, r.right(), 0);
    g.setColorAt(0, QColor(70, 38, 12));
    g.setColorAt(0.3, QColor(160, 104, 48));
    g.setColorAt(0.55, QColor(120, 72, 28));
    g.setColorAt(1, QColor(50, 26, 8));
    p.fillRect(r, g);
    // Wood grain.
    QRandomGenerator rng(horizontal ? 301 : 302 + from);
    for (int i = 0; i < 14; ++i) {
        p.setPen(QPen(QColor(50, 26, 8, 90), 1));
        double off = rng.generateDouble() * thickness;
        QPainterPath grain;
        if (horizontal) {
            grain.moveTo(0, r.top() + off);
            for (int x = 0; x < length; x += 20)
                grain.lineTo(x, r.top() + off + 1.5 * std::sin(x * 0.05 + i));
        } else {
            grain.moveTo(r.left() + off, 0);
            for (int y = 0; y < length - endGap; y += 20)
                grain.lineTo(r.left() + off + 1.5 * std::sin(y * 0.05 + i), y);
        }
        p.drawPath(grain);
    }
    // Gold edge lines and studs.
    p.setPen(QPen(QColor(230, 180, 70), 2));
    if (horizontal) {
        p.drawLine(QPointF(0, r.bottom() - 1), QPointF(length, r.bottom() - 1));
    } else {
        // An upright beam at 0 has its gold line near its right edge, at x 19; one starting
        // elsewhere has it near its left, at x 23 for the beam from 22. The lines of the two side
        // beams thus face each other.
        p.drawLine(QPointF(from == 0 ? r.right() - 1 : r.left() + 1, 0),
                   QPointF(from == 0 ? r.right() - 1 : r.left() + 1, length - endGap));
    }
    QRadialGradient stud(QPointF(0, 0), 4);
    // Studs sit 60 apart and stop at least 10 short of the beam's end, so none is cut off. A side
    // beam of 600 with a gap of 4 gets ten, from 30 to 570.
    for (int s = 30; s < length - endGap - 10; s += 60) {
        QPointF c = horizontal ? QPointF(s, r.center().y()) : QPointF(r.center().x(), s);
        // The bright centre lies one pixel up and left of the stud, which makes it look lit from
        // there.
        QRadialGradient sg(c - QPointF(1, 1), 4.5);
        sg.setColorAt(0, QColor(255, 240, 170));
        sg.setColorAt(1, QColor(150, 100, 20));
        p.setPen(QPen(QColor(40, 20, 4), 1));
        p.setBrush(sg);
        p.drawEllipse(c, 4, 4);
    }
    p.end();
}

void FramePictures() {
    QImage top = Canvas(600, 43);
    // A beam 22 thick from row 4 ends at row 25 of 43, so the bottom-left corner stays clear and
    // no gap is needed.
    Beam(top, true, 4, 22, 0);
    SaveWindow(Flatten(top), "frametop.bmp");
    // The side beams stop short of the bottom so their bottom-left pixel stays
    // the transparent colour.
    QImage left = Canvas(43, 600);
    Beam(left, false, 0, 20, 4);
    SaveWindow(Flatten(left), "frameleft.bmp");
    QImage right = Canvas(43, 600);
    Beam(right, false, 22, 20, 4);
    SaveWindow(Flatten(right), "frameright.bmp");
}

// Offsets and sizes scale with s around c, while line widths and the jaw's corner radius stay
// fixed. The order matters: the jaw covers the lower skull, and the sockets, nose and teeth go on
// top.
void Skull(QPainter& p, QPointF c, double s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 30, 20), 2));
    p.setBrush(QColor(236, 226, 200));
    p.drawEllipse(c + QPointF(0, -6 * s), 20 * s, 20 * s);
    p.drawRoundedRect(QRectF(c.x() - 11 * s, c.y() + 6 * s, 22 * s, 14 * s), 3, 3);
    p.setBrush(QColor(30, 10, 10));
    p.drawEllipse(c + QPointF(-8 * s, -4 * s), 6 * s, 7 * s);
    p.drawEllipse(c + QPointF(8 * s, -4 * s), 6 * s, 7 * s);
    QPolygonF nose;
    nose << c + QPointF(0, 3 * s) << c + QPointF(-3 * s, 9 * s) << c + QPointF(3 * s, 9 * s);
    p.drawPolygon(nose);
    p.setPen(QPen(QColor(40, 30, 20), 1.5));
    // Five lines, 4 * s apart, end at 20 * s below c, exactly the lower edge of the jaw.
    for (int i = -2; i <= 2; ++i)
        p.drawLine(c + QPointF(i * 4 * s, 13 * s), c + QPointF(i * 4 * s, 20 * s));
    p.restore();
}

void DeathPicture() {
    QImage img = Blank(300, 162, QColor(30, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The lower corners lie about 176 from the centre, beyond the radius of 170, so they take the
    // darkest colour.
    QRadialGradient g(QPointF(150, 70), 170);
    g.setColorAt(0, QColor(150, 20, 14));
    g.setColorAt(0.6, QColor(70, 6, 6));
    g.setColorAt(1, QColor(16, 0, 0));
    p.fillRect(img.rect(), g);
    // Crossed bones behind the skull.
    p.setPen(QPen(QColor(220, 210, 184), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(105, 110), QPointF(195, 40));
    p.drawLine(QPointF(105, 40), QPointF(195, 110));
    p.setPen(QPen(QColor(220, 210, 184), 1));
    p.setBrush(QColor(220, 210, 184));
    // Two discs set diagonally at each end of a bone form its knob.
    for (QPointF e : {QPointF(105, 110), QPointF(195, 40), QPointF(105, 40), QPointF(195, 110)}) {
        p.drawEllipse(e + QPointF(-4, -4), 6, 6);
        p.drawEllipse(e + QPointF(4, 4), 6, 6);
    }
    Skull(p, QPointF(150, 70), 1.4);
    GoldText(p, "Thou art slain", Font("Z003", 30, false, true), 150, 148, QColor(255, 220, 160),
             QColor(170, 80, 30));
    p.end();
    Grain(img, 5, 401);
    QPainter b(&img);
    GoldBorder(b, img.rect(), 4);
    b.end();
    SaveWindow(img, "death.bmp");
}

}  // namespace

// The four calls share no image or generator, so their order does not affect the pictures.
void DrawPlayPictures() {
    NewsBackground();
    LoadingPicture();
    FramePictures();
    DeathPicture();
}

}  // namespace genpictures
