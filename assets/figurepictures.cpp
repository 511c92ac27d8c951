/*
 * Draws 30 by 30 figures and saves them as keyed bitmaps in the game folder. They come about in
 * two ways: Person paints without smoothing straight onto the key colour, while Beast paints
 * smoothly on a clear canvas and then needs Flatten and Grain. The callers differ only in the
 * colours, flags and sizes they pass in. The pictures are saved as soon as they are drawn, so the
 * folders must be set beforehand.
 */
#include "assets/figurepictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include "assets/drawing.h"
#include "assets/picturefiles.h"

namespace genpictures {

namespace {

// The tables below fill this by position, so the order of the fields matters. The hair colour also
// serves for the hood and the beard, and a hairStyle other than 0 or 1 draws the hood.
struct Figure {
    QColor skin, hair, tunic, trim, legs;
    bool female;
    int hairStyle;  // 0 short, 1 long, 2 hood
    bool beard;
};

// A small adventurer seen from the front on the transparent background.
QImage Person(const Figure& f) {
    // The page starts in the key colour, so whatever stays unpainted is already transparent and
    // Flatten is not needed.
    QImage img = Blank(30, 30, kKey);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);  // crisp pixels keep the key colour clean
    const QColor outline(30, 18, 10);
    p.setPen(QPen(outline, 1));
    // Legs and boots.
    p.setBrush(f.legs);
    // The outline adds a pixel to both dimensions: this 3 by 7 rectangle covers columns 11 to 14,
    // the next one 16 to 19, and column 15 stays open between the legs.
    p.drawRect(11, 20, 3, 7);
    p.drawRect(16, 20, 3, 7);
    p.setBrush(QColor(70, 40, 16));
    p.drawRect(10, 26, 4, 2);
    p.drawRect(16, 26, 4, 2);
    // Body: a tunic or a dress.
    p.setBrush(f.tunic);
    // The body is painted after the legs, so it hides their tops.
    if (f.female) {
        QPolygonF dress;
        dress << QPointF(11, 11) << QPointF(19, 11) << QPointF(22, 25) << QPointF(8, 25);
        p.drawPolygon(dress);
    } else {
        p.drawRect(10, 11, 10, 10);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(f.trim);
    // With no pen the size is exact: 9 wide from column 11 ends at 19, just inside the tunic's
    // outline at columns 10 and 20.
    p.drawRect(11, f.female ? 16 : 18, 9, 1);  // belt
    p.setPen(QPen(outline, 1));
    // Arms.
    p.setBrush(f.tunic);
    // The sleeves share the tunic's outline columns: the left one ends at column 10 and the right
    // one begins at 20.
    p.drawRect(7, 12, 3, 8);
    p.drawRect(20, 12, 3, 8);
    p.setBrush(f.skin);
    p.drawRect(7, 19, 3, 2);
    p.drawRect(20, 19, 3, 2);
    // Head.
    p.drawEllipse(11, 3, 8, 8);
    // Hair, hood or beard.
    p.setBrush(f.hair);
    if (f.hairStyle == 0) {
        // Chord angles count in sixteenths of a degree, anticlockwise from three o'clock. From 0
        // over 180 * 16 gives the upper half; the beard starts at 180 * 16 and so gets the lower
        // half.
        p.drawChord(11, 2, 8, 6, 0, 180 * 16);
    } else if (f.hairStyle == 1) {
        p.drawChord(10, 2, 10, 7, 0, 180 * 16);
        p.drawRect(10, 5, 2, 8);
        p.drawRect(18, 5, 2, 8);
    } else {
        QPolygonF hood;
        // The lower edge rises to row 5 between the two sides, which leaves the face and the eyes
        // in row 7 uncovered.
        hood << QPointF(10, 9) << QPointF(15, 0) << QPointF(20, 9) << QPointF(19, 5)
             << QPointF(11, 5);
        p.drawPolygon(hood);
    }
    if (f.beard) {
        p.setBrush(f.hair);
        p.drawChord(12, 7, 6, 6, 180 * 16, 180 * 16);
    }
    // Eyes.
    p.setPen(QColor(20, 20, 40));
    p.drawPoint(13, 7);
    p.drawPoint(16, 7);
    p.end();
    // The boots end at row 28, so this pixel is normally still the key colour; setting it keeps
    // the rule if a figure grows.
    img.setPixelColor(0, 29, kKey);
    return img;
}

void PlayerPictures() {
    const Figure figures[] = {
        // male1: a green-clad ranger with a hood
        {QColor(232, 190, 150), QColor(40, 90, 40), QColor(60, 120, 50), QColor(200, 160, 60),
         QColor(90, 70, 40), false, 2, false},
        // male2: a bearded warrior in red
        {QColor(220, 170, 130), QColor(120, 60, 20), QColor(170, 30, 30), QColor(230, 200, 80),
         QColor(80, 60, 50), false, 0, true},
        // male3: a blue-robed wanderer
        {QColor(200, 150, 110), QColor(30, 24, 20), QColor(40, 70, 160), QColor(240, 220, 120),
         QColor(50, 50, 80), false, 0, false},
        // female1: a golden-haired maiden in violet
        {QColor(240, 200, 170), QColor(240, 200, 60), QColor(130, 60, 150), QColor(250, 220, 120),
         QColor(90, 50, 100), true, 1, false},
        // female2: a red-haired huntress in green
        {QColor(236, 196, 160), QColor(190, 70, 20), QColor(50, 110, 60), QColor(200, 170, 90),
         QColor(70, 60, 30), true, 1, false},
        // female3: a dark-haired mage in a blue hood
        {QColor(210, 160, 120), QColor(40, 60, 130), QColor(30, 50, 120), QColor(220, 220, 240),
         QColor(30, 30, 70), true, 2, false},
    };
    // Names and figures are matched by index and the loop runs to a fixed 6, so a new player needs
    // an entry in both arrays and a higher bound.
    const char* names[] = {"male1.bmp",   "male2.bmp",   "male3.bmp",
                           "female1.bmp", "female2.bmp", "female3.bmp"};
    for (int i = 0; i < 6; ++i) SaveGame(Person(figures[i]), names[i]);
}

// A four-legged beast in profile, for the sample world's monsters.
QImage Beast(QColor body, QColor belly, double size, bool longTail) {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(30, 18, 10);
    p.setPen(QPen(outline, 1));
    p.setBrush(body.darker(120));
    const double base = 25;
    // The legs move towards column 15 as size shrinks, but keep their own thickness and height: at
    // 0.8 the one at 9 lands at 10.2.
    for (double lx : {9.0, 12.0, 19.0, 22.0})
        p.drawRect(QRectF(lx * size + (1 - size) * 15, base - 5, 2, 6));
    // The lower edge works out at 21 - size, so at 0.8 it is 20.2. It meets the legs, which start
    // at 20, for either size used here.
    QRectF torso(5 + (1 - size) * 10, base - 12 * size - 4, 20 * size, 11 * size);
    QLinearGradient g(torso.topLeft(), torso.bottomLeft());
    g.setColorAt(0, body);
    g.setColorAt(1, belly);
    p.setBrush(g);
    p.drawEllipse(torso);
    // Head with an ear and a snout.
    QPointF head(torso.right() + 1, torso.top() + 3);
    p.drawEllipse(head, 5 * size + 1, 4 * size + 1);
    QPolygonF ear;
    ear << head + QPointF(-3, -3) << head + QPointF(-1, -9 * size) << head + QPointF(1, -3);
    p.drawPolygon(ear);
    p.drawEllipse(head + QPointF(4 * size + 1, 1), 2.5, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 20));
    p.drawEllipse(head + QPointF(1, -1), 1, 1);
    // Tail.
    p.setPen(QPen(body.darker(140), longTail ? 1.5 : 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath tail;
    tail.moveTo(torso.left() + 1, torso.center().y());
    // A long tail is thinner and ends 8 above the torso instead of 3.
    tail.cubicTo(torso.left() - 4, torso.top(), torso.left() - 3, torso.top() - 6, torso.left() - 1,
                 longTail ? torso.top() - 8 : torso.top() - 3);
    // Without this, drawPath would fill the open curve with the red left over from the eye.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.end();
    // The order matters: the painter has let go of the image, Flatten makes the pixels opaque, and
    // Grain then skips those in the key colour. The seed follows the body's red, giving 820 for
    // the rat and 810 for the wolf.
    img = Flatten(img);
    Grain(img, 4, 700 + body.red(), &kKey);
    return img;
}

void MonsterPictures() {
    SaveGame(Beast(QColor(120, 100, 90), QColor(190, 170, 150), 0.8, true), "rat.bmp");
    SaveGame(Beast(QColor(110, 110, 120), QColor(200, 200, 200), 1.0, false), "wolf.bmp");
    Figure goblin{QColor(110, 170, 60),
                  QColor(40, 30, 20),
                  QColor(120, 80, 40),
                  QColor(60, 40, 20),
                  QColor(80, 60, 40),
                  false,
                  0,
                  false};
    SaveGame(Person(goblin), "goblin.bmp");
}

}  // namespace

void DrawFigurePictures() {
    PlayerPictures();
    MonsterPictures();
}

}  // namespace genpictures
