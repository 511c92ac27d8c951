/*
 * Paints four pictures in code, from a whole landscape with lettering to a small scroll, and hands
 * each to SaveWindow as a .bmp. Each function builds its scene from back to front, so moving a
 * step changes what hides what. The landscape is opaque; the other three start on a Canvas and are
 * flattened before saving. Fixed seeds keep the stars and the ivy the same from run to run.
 */
#include "assets/titlepictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "assets/drawing.h"
#include "assets/picturefiles.h"

namespace genpictures {

namespace {

void TitlePicture() {
    QImage img = Blank(305, 185, QColor(86, 52, 18));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Evening sky fading from deep brown-red to amber at the horizon.
    QLinearGradient sky(0, 0, 0, 185);
    sky.setColorAt(0, QColor(52, 26, 10));
    sky.setColorAt(0.55, QColor(150, 82, 26));
    sky.setColorAt(0.75, QColor(226, 160, 60));
    sky.setColorAt(1, QColor(90, 50, 16));
    p.fillRect(img.rect(), sky);
    // Setting sun behind the castle.
    QRadialGradient sun(QPointF(200, 128), 60);
    sun.setColorAt(0, QColor(255, 240, 170, 230));
    sun.setColorAt(0.3, QColor(255, 200, 90, 160));
    // The glow reaches alpha 0 exactly at radius 60, the edge of the ellipse drawn with it, so no
    // rim shows against the sky.
    sun.setColorAt(1, QColor(255, 160, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(200, 128), 60, 60);
    // Stars in the upper sky.
    QRandomGenerator rng(7);
    for (int i = 0; i < 40; ++i) {
        QPointF s(rng.bounded(305), rng.bounded(60));
        p.setBrush(QColor(255, 240, 200, 80 + int(rng.bounded(150))));
        double r = 0.4 + rng.generateDouble();
        p.drawEllipse(s, r, r);
    }
    // Rolling hills.
    QPainterPath far;
    far.moveTo(0, 140);
    // The two sines keep the crest between y 120 and 144. 305 is a multiple of the step 5, so the
    // last point lands on the right edge before the path drops to the corners.
    for (int x = 0; x <= 305; x += 5)
        far.lineTo(x, 132 + 8 * std::sin(x / 30.0) + 4 * std::sin(x / 11.0));
    far.lineTo(305, 185);
    far.lineTo(0, 185);
    p.fillPath(far, QColor(92, 52, 20));
    // The castle comes between the two hills so that the near one, whose crest lies between y 148
    // and 160, covers whatever reaches below it.
    Castle(p, 168, 144, 1.3, QColor(58, 30, 10), QColor(255, 210, 100));
    QPainterPath nearHill;
    nearHill.moveTo(0, 160);
    for (int x = 0; x <= 305; x += 5) nearHill.lineTo(x, 154 + 6 * std::sin(x / 40.0 + 1));
    nearHill.lineTo(305, 185);
    nearHill.lineTo(0, 185);
    p.fillPath(nearHill, QColor(48, 26, 8));
    // The name in gold with a subtitle.
    GoldText(p, "Quelmarch", Font("Z003", 64, false, true), 152, 78);
    GoldText(p, "~ a realm of quests ~", Font("URW Bookman", 13, true, true), 152, 104,
             QColor(255, 240, 190), QColor(200, 150, 60));
    p.end();
    Grain(img, 6, 11);
    // An image takes only one active painter at a time, so the border gets a second one after p
    // has ended. Drawn after Grain, the border stays free of speckles.
    QPainter b(&img);
    GoldBorder(b, img.rect(), 5);
    b.end();
    SaveWindow(img, "title.bmp");
}

// A tall tower with a banner and an ivy vine, to stand behind the title
// window's buttons on their right.
void DecorationPicture() {
    QImage img = Canvas(264, 511);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF tower(150, 120, 84, 391);
    QLinearGradient stone(tower.topLeft(), tower.topRight());
    stone.setColorAt(0, QColor(70, 50, 30));
    stone.setColorAt(0.35, QColor(150, 120, 84));
    stone.setColorAt(1, QColor(60, 40, 22));
    p.setPen(Qt::NoPen);
    p.fillRect(tower, stone);
    // Stone courses.
    p.setPen(QPen(QColor(40, 26, 12), 1));
    for (int y = 130, row = 0; y < 511; y += 16, ++row) {
        p.drawLine(QPointF(150, y), QPointF(234, y));
        // Odd courses start 14 further right, half of the 28 pixel stone: joints at 150, 178 and
        // 206, then at 164, 192 and 220.
        for (int x = 150 + (row % 2) * 14; x < 234; x += 28)
            p.drawLine(QPointF(x, y), QPointF(x, y + 16));
    }
    // Battlements.
    p.setPen(Qt::NoPen);
    for (int x = 144; x < 240; x += 16) p.fillRect(QRectF(x, 96, 10, 26), QColor(96, 70, 44));
    // The ledge hides the feet of the battlements, which end at y 122, and the tower's upper edge
    // at 120.
    p.fillRect(QRectF(142, 112, 100, 12), QColor(110, 82, 50));
    // Windows glowing warm.
    for (int y : {170, 260, 350}) {
        QPainterPath w;
        w.moveTo(184, y + 26);
        w.lineTo(184, y + 8);
        // Qt counts angles anticlockwise, so -180 from the left end goes over the top to the right
        // end. A positive sweep would sag through the bottom instead.
        w.arcTo(QRectF(184, y, 16, 16), 180, -180);
        w.lineTo(200, y + 26);
        w.closeSubpath();
        QRadialGradient glow(QPointF(192, y + 14), 18);
        glow.setColorAt(0, QColor(255, 230, 140));
        glow.setColorAt(1, QColor(200, 110, 20));
        p.fillPath(w, glow);
        p.setPen(QPen(QColor(30, 16, 4), 2));
        p.drawPath(w);
        p.setPen(Qt::NoPen);
    }
    // Flag pole and a pennant.
    p.setPen(QPen(QColor(60, 40, 20), 3));
    p.drawLine(QPointF(192, 96), QPointF(192, 20));
    QPainterPath flag;
    flag.moveTo(193, 22);
    flag.cubicTo(215, 14, 230, 34, 256, 26);
    flag.lineTo(246, 40);
    flag.lineTo(256, 54);
    flag.cubicTo(230, 60, 215, 42, 193, 50);
    flag.closeSubpath();
    QLinearGradient fg(193, 22, 256, 54);
    fg.setColorAt(0, QColor(200, 30, 24));
    fg.setColorAt(1, QColor(120, 10, 10));
    p.setPen(QPen(QColor(60, 6, 6), 1.5));
    p.setBrush(fg);
    p.drawPath(flag);
    p.setPen(QPen(QColor(240, 200, 80), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(214, 36), 5, 5);
    // Ivy climbing the tower.
    QRandomGenerator rng(23);
    QPointF at(160, 510);
    p.setPen(QPen(QColor(40, 60, 16), 2.5));
    for (int i = 0; i < 60; ++i) {
        // The sideways step runs from -5.5 to 6.5, a slight drift to the right, and the climb from
        // 4 to 8. At about 6 a step, 60 steps rise some 360 pixels from y 510.
        QPointF next = at + QPointF(rng.bounded(13) - 5.5, -(4 + rng.bounded(5)));
        // The tower spans x 150 to 234, so the clamp keeps the stem on its stone.
        next.setX(std::clamp(next.x(), 152.0, 232.0));
        p.drawLine(at, next);
        if (i % 2 == 0) {
            // The leaf needs its own pen and brush; save and restore give the stem its thick pen
            // back for the next step.
            p.save();
            p.setPen(QPen(QColor(20, 40, 8), 1));
            p.setBrush(QColor(50 + int(rng.bounded(40)), 110 + int(rng.bounded(60)), 30));
            QPointF leaf = next + QPointF(rng.bounded(2) ? 5 : -5, 0);
            p.drawEllipse(leaf, 4, 2.6);
            p.restore();
        }
        at = next;
    }
    p.end();
    img = Flatten(img);
    Grain(img, 5, 31, &kKey);
    // Set last, so the bottom left pixel holds exactly the key colour whatever the steps before
    // left there.
    img.setPixelColor(0, img.height() - 1, kKey);
    SaveWindow(img, "decoration.bmp");
}

// A burning torch: clicking it signs in.
void SignInPicture() {
    QImage img = Canvas(33, 97);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Handle.
    QLinearGradient wood(12, 0, 21, 0);
    wood.setColorAt(0, QColor(70, 40, 12));
    wood.setColorAt(0.5, QColor(150, 96, 44));
    wood.setColorAt(1, QColor(60, 34, 10));
    QPolygonF handle;
    handle << QPointF(11, 38) << QPointF(22, 38) << QPointF(19, 94) << QPointF(14, 94);
    p.setPen(QPen(QColor(30, 16, 4), 1));
    p.setBrush(wood);
    p.drawPolygon(handle);
    // Iron bands.
    p.setBrush(QColor(90, 90, 96));
    p.drawRect(QRectF(10, 36, 13, 5));
    p.drawRect(QRectF(12, 60, 9, 3));
    // Flame: three nested tongues.
    auto tongue = [&](double w, double h, QColor c) {
        QPainterPath f;
        f.moveTo(16.5, 37);
        f.cubicTo(16.5 - w, 37 - h * 0.3, 16.5 - w * 0.6, 37 - h * 0.7, 16.5, 37 - h);
        f.cubicTo(16.5 + w * 0.7, 37 - h * 0.6, 16.5 + w, 37 - h * 0.3, 16.5, 37);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(f);
    };
    tongue(15, 34, QColor(200, 40, 10));
    tongue(11, 28, QColor(250, 130, 20));
    tongue(6, 18, QColor(255, 230, 120));
    p.end();
    SaveWindow(Flatten(img), "signin.bmp");
}

// The preview's first picture: a rolled scroll with a question mark.
void DesignPicture() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 4, 0, 26);
    g.setColorAt(0, QColor(245, 228, 180));
    g.setColorAt(1, QColor(200, 170, 110));
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(5, 4, 20, 22), 2, 2);
    p.setBrush(QColor(180, 140, 80));
    // The rolls are 24 wide against the sheet's 20, so they stand out by 2 on each side and cover
    // its top and bottom edges.
    p.drawEllipse(QRectF(3, 2, 24, 5));
    p.drawEllipse(QRectF(3, 23, 24, 5));
    p.setPen(QColor(110, 30, 10));
    p.setFont(Font("P052", 16, true));
    p.drawText(QRectF(5, 5, 20, 20), Qt::AlignCenter, "?");
    p.end();
    SaveWindow(Flatten(img), "design.bmp");
}

}  // namespace

// The four calls share no image or generator, so their order is free.
void DrawTitlePictures() {
    TitlePicture();
    DecorationPicture();
    SignInPicture();
    DesignPicture();
}

}  // namespace genpictures
