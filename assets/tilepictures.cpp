/*
 * Paints small pictures in code and saves them as .bmp files, one function to a picture. Pictures
 * that fill their whole square start from Blank with a solid colour; keyed ones start from Canvas
 * and pass through Flatten before SaveGame. Later shapes cover earlier ones, so the drawing order
 * is part of each picture, and the painter is ended before the image goes on to Grain, Flatten or
 * SaveGame. Generators with fixed seeds place the random details, so repeated runs draw them
 * alike.
 */
#include "assets/tilepictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRandomGenerator>

#include "assets/drawing.h"
#include "assets/picturefiles.h"

namespace genpictures {

namespace {

void DefaultPicture() {
    QImage img = Blank(30, 30, QColor(120, 110, 100));
    QPainter p(&img);
    QLinearGradient g(0, 0, 30, 30);
    g.setColorAt(0, QColor(160, 150, 138));
    g.setColorAt(1, QColor(90, 82, 74));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(50, 44, 40));
    // A one pixel pen draws a rectangle one pixel larger than its size, so 29 reaches the
    // outermost pixels, 0 to 29. With antialiasing on, this line would blur across two pixels.
    p.drawRect(0, 0, 29, 29);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(255, 220, 120));
    p.setFont(Font("P052", 18, true));
    p.drawText(img.rect(), Qt::AlignCenter, "?");
    p.end();
    Grain(img, 6, 501);
    SaveGame(img, "default.bmp");
}

// Squares of the sample world, in tiles/.
void GroundTile() {
    QImage img = Blank(30, 30, QColor(70, 130, 50));
    QPainter p(&img);
    Blotches(p, img.rect(), 8, QColor(40, 100, 30), 120, 3, 8, 601);
    Blotches(p, img.rect(), 6, QColor(130, 170, 70), 100, 2, 6, 602);
    QRandomGenerator rng(603);
    for (int i = 0; i < 14; ++i) {
        // y stops at 27 so that a blade's lower end, y + 2, is at most 29, the bottom row. The
        // sideways step is -1, 0 or 1.
        int x = rng.bounded(30), y = rng.bounded(28);
        p.setPen(QColor(30, 80 + int(rng.bounded(60)), 20));
        p.drawLine(x, y, x + int(rng.bounded(3)) - 1, y + 2);
    }
    p.end();
    Grain(img, 6, 604);
    SaveGame(img, "tiles/grass.bmp");
}

void WallTile() {
    QImage img = Blank(30, 30, QColor(60, 56, 52));
    QPainter p(&img);
    QRandomGenerator rng(611);
    for (int row = 0; row < 3; ++row) {
        // Odd rows shift right by 7, half the 14 pixel pitch, so columns start at -1: in row 1
        // that brick covers x -6 to 5 and fills the left edge. Bricks outside the picture still
        // draw a shade from rng; skipping them would change later shades.
        for (int col = -1; col < 3; ++col) {
            int x = col * 14 + (row % 2) * 7, y = row * 10;
            int shade = 110 + int(rng.bounded(40));
            QLinearGradient g(x, y, x, y + 9);
            g.setColorAt(0, QColor(shade + 20, shade + 14, shade + 6));
            g.setColorAt(1, QColor(shade - 30, shade - 34, shade - 40));
            // A brick is 12 by 8 in a cell of 14 by 10, which leaves 2 pixels of background
            // between neighbours as mortar.
            p.fillRect(QRect(x + 1, y + 1, 12, 8), g);
        }
    }
    p.end();
    Grain(img, 7, 612);
    SaveGame(img, "tiles/wall.bmp");
}

void WaterTile() {
    QImage img = Blank(30, 30, QColor(30, 70, 150));
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 30);
    g.setColorAt(0, QColor(40, 90, 170));
    g.setColorAt(1, QColor(20, 56, 130));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(170, 210, 250, 180), 1.2));
    for (int row = 0; row < 4; ++row) {
        QPainterPath wave;
        double y = 5 + row * 7, off = (row % 2) * 7;
        wave.moveTo(0 - off, y);
        // Each pass adds a 7 pixel wave, a crest and then a trough. A quadratic curve goes half
        // way to its control point, so the offsets of 2 give a height of 1. The last pass runs
        // beyond x 30, so no gap shows at the right.
        for (double x = -off; x < 32; x += 7)
            wave.quadTo(x + 1.75, y - 2, x + 3.5, y), wave.quadTo(x + 5.25, y + 2, x + 7, y);
        p.drawPath(wave);
    }
    p.end();
    Grain(img, 4, 621);
    SaveGame(img, "tiles/water.bmp");
}

// Items lie on the ground: transparent pictures drawn over the ground square.
void ClothTile() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is mirrored about x 15, where the dashed seam runs, so a moved point needs its
    // partner moved too: 9 pairs with 21, 3 with 27.
    QPolygonF shirt;
    shirt << QPointF(9, 5) << QPointF(13, 7) << QPointF(17, 7) << QPointF(21, 5) << QPointF(27, 10)
          << QPointF(24, 14) << QPointF(22, 12) << QPointF(22, 25) << QPointF(8, 25)
          << QPointF(8, 12) << QPointF(6, 14) << QPointF(3, 10);
    QLinearGradient g(0, 5, 0, 25);
    g.setColorAt(0, QColor(200, 180, 140));
    g.setColorAt(1, QColor(140, 116, 80));
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(g);
    p.drawPolygon(shirt);
    p.setPen(QPen(QColor(110, 80, 40), 1, Qt::DashLine));
    p.drawLine(QPointF(15, 8), QPointF(15, 24));
    p.end();
    SaveGame(Flatten(img), "tiles/cloth.bmp");
}

void StickTile() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The same line is drawn twice, 5 pixels wide in dark brown and then 3 wide in light brown,
    // leaving a dark rim of 1 pixel on each side. Swapped, the dark line would hide the light one.
    p.setPen(QPen(QColor(50, 28, 8), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 25), QPointF(24, 5));
    p.setPen(QPen(QColor(150, 96, 44), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 25), QPointF(24, 5));
    p.setPen(QPen(QColor(60, 110, 30), 2));
    p.drawLine(QPointF(17, 13), QPointF(21, 16));
    p.end();
    SaveGame(Flatten(img), "tiles/stick.bmp");
}

// A thatched cottage: a large object of 4 by 4 squares, keyed so the grass
// shows round its roof.
void HouseTile() {
    // Four squares of 30 pixels give 120. The house is painted from back to front: the roof
    // reaches down to y 64 and hides the top of the walls, which start at 56, and the chimney
    // follows because its foot stands in the thatch.
    QImage img = Canvas(120, 120);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Walls: whitewashed wattle with timber posts.
    QLinearGradient wall(0, 55, 0, 112);
    wall.setColorAt(0, QColor(232, 222, 196));
    wall.setColorAt(1, QColor(190, 176, 146));
    p.setPen(QPen(QColor(70, 50, 30), 2));
    p.setBrush(wall);
    p.drawRect(QRectF(14, 56, 92, 56));
    p.setPen(QPen(QColor(96, 60, 28), 4));
    for (double x : {16.0, 60.0, 104.0}) p.drawLine(QPointF(x, 58), QPointF(x, 111));
    p.drawLine(QPointF(16, 84), QPointF(104, 84));
    // Door and windows.
    p.setPen(QPen(QColor(50, 30, 14), 2));
    p.setBrush(QColor(120, 70, 30));
    QPainterPath door;
    // The path stays open at the foot: the brush fills it as if closed, but the pen draws no line
    // along the ground. The arch peaks at y 87, half way to its control point.
    door.moveTo(52, 112);
    door.lineTo(52, 92);
    door.quadTo(60, 82, 68, 92);
    door.lineTo(68, 112);
    p.drawPath(door);
    p.setBrush(QColor(250, 210, 110));
    p.drawRect(QRectF(26, 90, 14, 12));
    p.drawRect(QRectF(80, 90, 14, 12));
    p.drawLine(QPointF(33, 90), QPointF(33, 102));
    p.drawLine(QPointF(87, 90), QPointF(87, 102));
    // Thatch: a golden roof with straw strokes.
    QPolygonF roof;
    roof << QPointF(4, 64) << QPointF(30, 14) << QPointF(90, 14) << QPointF(116, 64);
    QLinearGradient thatch(0, 14, 0, 64);
    thatch.setColorAt(0, QColor(214, 170, 80));
    thatch.setColorAt(1, QColor(150, 104, 40));
    p.setPen(QPen(QColor(90, 60, 20), 2));
    p.setBrush(thatch);
    p.drawPolygon(roof);
    QRandomGenerator rng(701);
    p.setPen(QPen(QColor(110, 76, 26), 1));
    for (int i = 0; i < 70; ++i) {
        // A straw leans away from the middle at x 60: at x 14 its lower end moves 2.76 to the
        // left. y is at most 59, so y + 5 stops at the eaves, 64.
        double x = 14 + rng.bounded(92), y = 18 + rng.bounded(42);
        p.drawLine(QPointF(x, y), QPointF(x + (x - 60) * 0.06, y + 5));
    }
    // Chimney with a wisp of smoke.
    p.setPen(QPen(QColor(60, 40, 30), 1.5));
    p.setBrush(QColor(150, 80, 60));
    p.drawRect(QRectF(78, 4, 10, 18));
    p.setPen(QPen(QColor(200, 200, 210), 2));
    // Without this the open smoke curve would be filled with the chimney's brick colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath smoke;
    smoke.moveTo(83, 3);
    smoke.quadTo(90, 0, 86, -4);
    p.drawPath(smoke);
    p.end();
    SaveGame(Flatten(img), "tiles/house.bmp");
}

// An oak, keyed: the grass shows between its leaves.
void TreeTile() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 30, 10), 1));
    p.setBrush(QColor(110, 70, 30));
    p.drawRect(QRectF(13, 18, 4, 11));
    QRandomGenerator rng(711);
    // The last blob lies over the others and covers the top of the trunk, which was painted first.
    // The radii stay below 8 and 7, which keeps the crown inside the picture.
    const QPointF blobs[] = {{15, 10}, {9, 13}, {21, 13}, {12, 7}, {18, 7}, {15, 15}};
    for (const QPointF& b : blobs) {
        QRadialGradient g(b - QPointF(1.5, 1.5), 7);
        g.setColorAt(0, QColor(90, 160, 60));
        g.setColorAt(1, QColor(30, 90, 30));
        p.setPen(QPen(QColor(20, 60, 20), 1));
        p.setBrush(g);
        p.drawEllipse(b, 6 + rng.bounded(2.0), 5 + rng.bounded(2.0));
    }
    p.end();
    SaveGame(Flatten(img), "tiles/tree.bmp");
}

// A stone archway the player walks under, keyed round its opening.
void ArchTile() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arch;
    // One closed path goes up the outside and back along the inside, so the opening lies outside
    // the shape and is not filled. The outer curve peaks at y 2 and the inner at y 8, making the
    // crown 6 pixels thick, like the pillars.
    arch.moveTo(1, 30);
    arch.lineTo(1, 10);
    arch.quadTo(15, -6, 29, 10);
    arch.lineTo(29, 30);
    arch.lineTo(23, 30);
    arch.lineTo(23, 13);
    arch.quadTo(15, 3, 7, 13);
    arch.lineTo(7, 30);
    arch.closeSubpath();
    QLinearGradient g(0, 0, 30, 0);
    g.setColorAt(0, QColor(150, 144, 136));
    g.setColorAt(1, QColor(96, 90, 84));
    p.setPen(QPen(QColor(50, 46, 42), 1));
    p.setBrush(g);
    p.drawPath(arch);
    p.setPen(QPen(QColor(70, 66, 60), 1));
    for (double y : {16.0, 22.0, 27.0}) {
        p.drawLine(QPointF(1, y), QPointF(7, y));
        p.drawLine(QPointF(23, y), QPointF(29, y));
    }
    p.setPen(QPen(QColor(60, 120, 40), 1.5));
    p.drawLine(QPointF(3, 29), QPointF(5, 20));  // ivy
    p.end();
    SaveGame(Flatten(img), "tiles/arch.bmp");
}

// A small heap of gold coins, keyed.
void GoldTile() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF coins[] = {{10, 22}, {19, 22}, {14, 19}, {22, 17}, {8, 16}, {15, 13}};
    // The list runs from the bottom of the heap to its top, so higher coins overlap the ones
    // below.
    for (const QPointF& c : coins) {
        QRadialGradient g(c - QPointF(1, 1), 5);
        g.setColorAt(0, QColor(255, 240, 140));
        g.setColorAt(1, QColor(200, 150, 20));
        p.setPen(QPen(QColor(120, 80, 0), 1));
        p.setBrush(g);
        p.drawEllipse(c, 5, 3.5);
    }
    p.end();
    SaveGame(Flatten(img), "tiles/gold.bmp");
}

// A wooden signpost, keyed.
void SignTile() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 30, 10), 1));
    p.setBrush(QColor(110, 70, 30));
    p.drawRect(QRectF(13.5, 14, 3, 15));
    QLinearGradient g(0, 4, 0, 16);
    g.setColorAt(0, QColor(200, 150, 90));
    g.setColorAt(1, QColor(150, 100, 50));
    p.setBrush(g);
    // The board reaches down to y 16 and the post starts at 14, so the board hides the post's top
    // and no gap shows.
    p.drawRoundedRect(QRectF(3, 4, 24, 12), 2, 2);
    p.setPen(QPen(QColor(70, 40, 15), 1));
    for (double y : {8.0, 11.5}) p.drawLine(QPointF(7, y), QPointF(23, y));
    p.end();
    SaveGame(Flatten(img), "tiles/sign.bmp");
}

// Trodden earth strewn with leaves: the floor of the forest.
void ForestFloorTile() {
    QImage img = Blank(30, 30, QColor(92, 70, 42));
    QPainter p(&img);
    Blotches(p, img.rect(), 7, QColor(70, 52, 30), 120, 3, 7, 801);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rng(802);
    for (int i = 0; i < 9; ++i) {
        const QPointF c(rng.bounded(30.0), rng.bounded(30.0));
        p.setPen(Qt::NoPen);
        p.setBrush(i % 3 == 0 ? QColor(160, 110, 40) : QColor(120, 90, 30));
        p.drawEllipse(c, 2.5, 1.5);
    }
    p.end();
    Grain(img, 6, 803);
    SaveGame(img, "tiles/path.bmp");
}

// Pale sand of the coast.
void SandTile() {
    QImage img = Blank(30, 30, QColor(222, 200, 140));
    QPainter p(&img);
    // Blotches paints through p and so must come before end; Grain takes the image itself and
    // comes after.
    Blotches(p, img.rect(), 6, QColor(200, 176, 118), 110, 3, 8, 811);
    p.end();
    Grain(img, 8, 812);
    SaveGame(img, "tiles/sand.bmp");
}

// Wooden planks over the water, where a boat lies ready.
void JettyTile() {
    QImage img = Blank(30, 30, QColor(30, 70, 150));
    QPainter p(&img);
    // Planks of 5 pixels every 6 leave one row of water colour above each. Five of them fill the
    // 30 rows exactly, so jetty squares set one above another keep the spacing.
    for (int plank = 0; plank < 5; ++plank) {
        const int y = 1 + plank * 6;
        QLinearGradient g(0, y, 0, y + 5);
        g.setColorAt(0, QColor(170, 120, 70));
        g.setColorAt(1, QColor(120, 80, 40));
        p.fillRect(QRect(2, y, 26, 5), g);
    }
    p.setPen(QColor(60, 40, 20));
    for (int x : {6, 23}) p.drawLine(x, 0, x, 29);
    p.end();
    Grain(img, 5, 821);
    SaveGame(img, "tiles/jetty.bmp");
}

// Wooden floor boards of the inn.
void FloorTile() {
    QImage img = Blank(30, 30, QColor(120, 80, 45));
    QPainter p(&img);
    QRandomGenerator rng(1301);
    for (int row = 0; row < 3; ++row) {
        const int shade = 110 + int(rng.bounded(30));
        p.fillRect(QRect(0, row * 10, 30, 9), QColor(shade + 20, shade - 20, shade - 60));
        p.setPen(QColor(70, 44, 20));
        p.drawLine(0, row * 10 + 9, 29, row * 10 + 9);
        // The joint falls between x 5 and 24, clear of the edges, and its line ends just above the
        // seam.
        const int joint = 5 + int(rng.bounded(20));
        p.drawLine(joint, row * 10, joint, row * 10 + 8);
    }
    p.end();
    Grain(img, 5, 1302);
    SaveGame(img, "tiles/floor.bmp");
}

// The inn's counter: dark polished wood with a mug on it.
void CounterTile() {
    QImage img = Blank(30, 30, QColor(70, 40, 20));
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 30);
    g.setColorAt(0, QColor(150, 95, 50));
    // The light part ends at 0.3 of 30, y 9, and reads as the counter's top; the upright lines
    // start at 12, just below the mug's foot at 11.
    g.setColorAt(0.3, QColor(100, 60, 30));
    g.setColorAt(1, QColor(60, 34, 16));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(40, 22, 10));
    for (int x : {9, 20}) p.drawLine(x, 12, x, 29);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 100), 1));
    p.setBrush(QColor(200, 200, 210));
    p.drawRoundedRect(QRectF(11, 2, 8, 9), 1, 1);
    p.setBrush(QColor(240, 235, 200));
    p.drawRect(QRectF(11, 2, 8, 2));
    p.end();
    SaveGame(img, "tiles/counter.bmp");
}

// A sword lying on the ground, keyed.
void SwordTile() {
    QImage img = Canvas(30, 30);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 21), QPointF(25, 5));
    p.setPen(QPen(QColor(215, 220, 230), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 21), QPointF(25, 5));
    p.setPen(QPen(QColor(170, 130, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // The guard crosses the blade at a right angle: its middle, (10, 20), lies on the line x + y =
    // 30 that blade and grip both follow. Turning the sword means moving all three.
    p.drawLine(QPointF(6, 16), QPointF(14, 24));
    p.setPen(QPen(QColor(90, 50, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 21), QPointF(4, 26));
    p.end();
    SaveGame(Flatten(img), "tiles/sword.bmp");
}

// A wooden door with iron bands.
void DoorTile() {
    QImage img = Blank(30, 30, QColor(60, 56, 52));
    QPainter p(&img);
    p.fillRect(QRect(4, 2, 22, 28), QColor(110, 70, 35));
    p.setPen(QColor(60, 36, 16));
    for (int x : {9, 15, 21}) p.drawLine(x, 2, x, 29);
    // The bands come after the plank seams so that they run across them unbroken.
    p.fillRect(QRect(4, 7, 22, 2), QColor(50, 50, 55));
    p.fillRect(QRect(4, 22, 22, 2), QColor(50, 50, 55));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 170, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(22, 16), 1.6, 1.6);
    p.end();
    Grain(img, 5, 1311);
    SaveGame(img, "tiles/door.bmp");
}

}  // namespace

// The functions depend on no order: each has its own image and generators, so adding one leaves
// the others' random details alone. A new picture is drawn only once it is called from here.
void DrawTilePictures() {
    DefaultPicture();
    GroundTile();
    WallTile();
    WaterTile();
    ClothTile();
    StickTile();
    HouseTile();
    TreeTile();
    ArchTile();
    GoldTile();
    SignTile();
    ForestFloorTile();
    SandTile();
    JettyTile();
    FloorTile();
    CounterTile();
    SwordTile();
    DoorTile();
}

}  // namespace genpictures
