// Draws the programs' pictures: the window pictures (title, decoration,
// sign-in, news background, loading picture, frames, death picture, map
// editor crosshair, window icons) and the pictures that lie in the game folder
// (player pictures, the default picture, the sample world's squares).
//
// Usage: genpictures <window-pictures-folder> <game-folder>
//
// Everything is drawn with QPainter from fixed seeds, so every build gives the
// same bytes. Pictures that are drawn transparently keep a magenta background,
// and their bottom-left pixel is always that colour, since a bitmap's
// transparent colour is its bottom-left pixel.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

const QColor kKey(255, 0, 255);  // the transparent colour of every keyed picture

QString g_windowDir;
QString g_gameDir;
int g_failures = 0;

QImage Blank(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// A picture to be keyed: drawn with antialiasing on a clear background, then
// flattened so every pixel is either fully its colour or the key colour, with
// no pink fringe where an edge was blended.
QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}
QImage Flatten(const QImage& argb) {
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            line[x] = qAlpha(in[x]) >= 128
                          ? (qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x])) == kKey.rgb()
                                 ? qRgb(254, 0, 254)
                                 : qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x])))
                          : kKey.rgb();
        }
    }
    out.setPixelColor(0, out.height() - 1, kKey);
    return out;
}

void Save(const QImage& img, const QString& path, const char* format, int quality = -1) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, format, quality)) {
        std::fprintf(stderr, "genpictures: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}
void SaveWindow(const QImage& img, const QString& name) {
    Save(img, g_windowDir + "/" + name, name.endsWith(".jpg") ? "JPG" : "BMP", 92);
}
void SaveGame(const QImage& img, const QString& name) {
    Save(img, g_gameDir + "/" + name, "BMP");
}

// Fine grain: every pixel's brightness moves by up to +-amount.
void Grain(QImage& img, int amount, quint32 seed, const QColor* skip = nullptr) {
    QRandomGenerator rng(seed);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (skip && line[x] == skip->rgb()) continue;
            int d = int(rng.bounded(2 * amount + 1)) - amount;
            line[x] =
                qRgb(std::clamp(qRed(line[x]) + d, 0, 255), std::clamp(qGreen(line[x]) + d, 0, 255),
                     std::clamp(qBlue(line[x]) + d, 0, 255));
        }
    }
}

// Soft blotches of a colour, like stains in old paper or moss on stone.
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
        a.setAlpha(int(rng.bounded(maxAlpha) + 1));
        QColor b = colour;
        b.setAlpha(0);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

// Darkens the borders of a picture towards its edges.
void Vignette(QPainter& p, QRectF area, QColor dark, double strength) {
    p.save();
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

QFont Font(const QString& family, int pixels, bool bold = false, bool italic = false) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Text with a dark outline and a vertical gold gradient, centred on centreX.
void GoldText(QPainter& p, const QString& text, const QFont& font, double centreX, double baseline,
              QColor top = QColor(255, 236, 140), QColor bottom = QColor(176, 112, 24)) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    QRectF b = path.boundingRect();
    path.translate(centreX - b.center().x(), baseline);
    b = path.boundingRect();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(2, 2);
    p.fillPath(path, QColor(20, 10, 0, 150));  // shadow
    p.translate(-2, -2);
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

// A gold border with a thin dark line inside and corner studs.
void GoldBorder(QPainter& p, QRectF r, double width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(250, 220, 120));
    g.setColorAt(0.5, QColor(170, 110, 30));
    g.setColorAt(1, QColor(240, 200, 90));
    p.setPen(QPen(QBrush(g), width));
    p.setBrush(Qt::NoBrush);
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

// A castle silhouette with towers and battlements standing on baseY.
void Castle(QPainter& p, double x, double baseY, double scale, QColor fill, QColor window) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    auto tower = [&](double tx, double w, double h, bool spire) {
        p.drawRect(QRectF(x + tx * scale, baseY - h * scale, w * scale, h * scale));
        if (spire) {
            QPolygonF roof;
            roof << QPointF(x + (tx - 2) * scale, baseY - h * scale)
                 << QPointF(x + (tx + w / 2) * scale, baseY - (h + w * 1.3) * scale)
                 << QPointF(x + (tx + w + 2) * scale, baseY - h * scale);
            p.drawPolygon(roof);
        } else {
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
    gate.arcTo(QRectF(x + 28 * scale, baseY - 12 * scale, 8 * scale, 8 * scale), 180, -180);
    gate.lineTo(x + 36 * scale, baseY);
    gate.closeSubpath();
    p.fillPath(gate, QColor(20, 10, 4));
    p.restore();
}

// ---------------------------------------------------------------------------
// Window pictures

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
    for (int x = 0; x <= 305; x += 5)
        far.lineTo(x, 132 + 8 * std::sin(x / 30.0) + 4 * std::sin(x / 11.0));
    far.lineTo(305, 185);
    far.lineTo(0, 185);
    p.fillPath(far, QColor(92, 52, 20));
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
        for (int x = 150 + (row % 2) * 14; x < 234; x += 28)
            p.drawLine(QPointF(x, y), QPointF(x, y + 16));
    }
    // Battlements.
    p.setPen(Qt::NoPen);
    for (int x = 144; x < 240; x += 16) p.fillRect(QRectF(x, 96, 10, 26), QColor(96, 70, 44));
    p.fillRect(QRectF(142, 112, 100, 12), QColor(110, 82, 50));
    // Windows glowing warm.
    for (int y : {170, 260, 350}) {
        QPainterPath w;
        w.moveTo(184, y + 26);
        w.lineTo(184, y + 8);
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
        QPointF next = at + QPointF(rng.bounded(13) - 5.5, -(4 + rng.bounded(5)));
        next.setX(std::clamp(next.x(), 152.0, 232.0));
        p.drawLine(at, next);
        if (i % 2 == 0) {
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
    p.drawEllipse(QRectF(3, 2, 24, 5));
    p.drawEllipse(QRectF(3, 23, 24, 5));
    p.setPen(QColor(110, 30, 10));
    p.setFont(Font("P052", 16, true));
    p.drawText(QRectF(5, 5, 20, 20), Qt::AlignCenter, "?");
    p.end();
    SaveWindow(Flatten(img), "design.bmp");
}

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
    std::vector<double> top(w), bottom(w), left(h), right(h);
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
            double d =
                std::min({y - top[x], h - 1 - y - bottom[x], x - left[y], w - 1 - x - right[y]});
            if (d < 0) {
                line[x] = outside.rgb();
            } else if (d < 5) {  // scorched rim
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
    for (int k = 0; k < 17; ++k) p.drawLine(QPointF(44, 112 + 16 * k), QPointF(644, 112 + 16 * k));
    p.setPen(QPen(QColor(120, 60, 20), 2));
    p.drawLine(QPointF(60, 64), QPointF(628, 64));
    p.drawLine(QPointF(60, 68), QPointF(628, 68));
    QPainterPath swirl;
    for (int side : {0, 1}) {
        double x0 = side ? 640 : 48;
        double s = side ? -1 : 1;
        swirl.moveTo(x0, 380);
        swirl.cubicTo(x0 + 40 * s, 360, x0 + 80 * s, 420, x0 + 140 * s, 396);
    }
    p.setPen(QPen(QColor(110, 50, 16, 160), 2));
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
    BurntEdges(img, 103, QColor(60, 30, 10));
    SaveWindow(img, "newsbg.jpg");
}

// A road winding towards mountains and a castle, with a parchment plate in the
// middle for the blue "Now Entering..." text and the screen's name.
void LoadingPicture() {
    QImage img = Blank(314, 230, QColor(0, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 230);
    sky.setColorAt(0, QColor(60, 90, 150));
    sky.setColorAt(0.6, QColor(190, 200, 210));
    sky.setColorAt(1, QColor(120, 150, 80));
    p.fillRect(img.rect(), sky);
    Blotches(p, QRectF(0, 0, 314, 90), 25, QColor(255, 255, 255), 120, 12, 30, 201);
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
    road.moveTo(120, 230);
    road.cubicTo(150, 210, 200, 200, 255, 170);
    road.lineTo(262, 170);
    road.cubicTo(220, 200, 190, 215, 180, 230);
    road.closeSubpath();
    p.fillPath(road, QColor(180, 150, 100));
    // The plate for the text.
    QImage plate = Blank(230, 130, QColor(0, 0, 0));
    Parchment(plate, 207);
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
        p.drawLine(QPointF(from == 0 ? r.right() - 1 : r.left() + 1, 0),
                   QPointF(from == 0 ? r.right() - 1 : r.left() + 1, length - endGap));
    }
    QRadialGradient stud(QPointF(0, 0), 4);
    for (int s = 30; s < length - endGap - 10; s += 60) {
        QPointF c = horizontal ? QPointF(s, r.center().y()) : QPointF(r.center().x(), s);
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
    for (int i = -2; i <= 2; ++i)
        p.drawLine(c + QPointF(i * 4 * s, 13 * s), c + QPointF(i * 4 * s, 20 * s));
    p.restore();
}

void DeathPicture() {
    QImage img = Blank(300, 162, QColor(30, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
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

// A yellow diagonal cross with a short vertical stroke through its middle,
// on black: the editor paints it transparently, and its bottom-left pixel
// (black) is the colour it leaves out, so the cross keeps clear of that
// corner. Drawn without smoothing so that no pixel is a near-black that
// would hide the square below.
void Crosshair() {
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 0));
    QPainter p(&img);
    p.setPen(QPen(QColor(255, 230, 0), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4, 4), QPointF(26, 26));
    p.drawLine(QPointF(26, 4), QPointF(4, 26));
    p.drawLine(QPointF(15, 9), QPointF(15, 21));
    p.end();
    SaveWindow(img, "crosshair.bmp");
}

// A round gold medallion with a letter, one for each program.
void Icon(const QString& name, QChar letter, QColor field) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient rim(QPointF(12, 12), 18);
    rim.setColorAt(0, QColor(255, 236, 150));
    rim.setColorAt(1, QColor(150, 96, 20));
    p.setPen(QPen(QColor(50, 26, 4), 1));
    p.setBrush(rim);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(field);
    p.drawEllipse(QRectF(5, 5, 22, 22));
    p.setPen(QColor(255, 228, 140));
    p.setFont(Font("Z003", 22, false, true));
    p.drawText(QRectF(4, 3, 24, 26), Qt::AlignCenter, QString(letter));
    p.end();
    Save(img, g_windowDir + "/" + name + ".png", "PNG");
    Save(img, g_windowDir + "/" + name + ".ico", "ICO");
}

// ---------------------------------------------------------------------------
// Game folder pictures

struct Figure {
    QColor skin, hair, tunic, trim, legs;
    bool female;
    int hairStyle;  // 0 short, 1 long, 2 hood
    bool beard;
};

// A small adventurer seen from the front on the transparent background.
QImage Person(const Figure& f) {
    QImage img = Blank(30, 30, kKey);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);  // crisp pixels keep the key colour clean
    const QColor outline(30, 18, 10);
    p.setPen(QPen(outline, 1));
    // Legs and boots.
    p.setBrush(f.legs);
    p.drawRect(11, 20, 3, 7);
    p.drawRect(16, 20, 3, 7);
    p.setBrush(QColor(70, 40, 16));
    p.drawRect(10, 26, 4, 2);
    p.drawRect(16, 26, 4, 2);
    // Body: a tunic or a dress.
    p.setBrush(f.tunic);
    if (f.female) {
        QPolygonF dress;
        dress << QPointF(11, 11) << QPointF(19, 11) << QPointF(22, 25) << QPointF(8, 25);
        p.drawPolygon(dress);
    } else {
        p.drawRect(10, 11, 10, 10);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(f.trim);
    p.drawRect(11, f.female ? 16 : 18, 9, 1);  // belt
    p.setPen(QPen(outline, 1));
    // Arms.
    p.setBrush(f.tunic);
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
        p.drawChord(11, 2, 8, 6, 0, 180 * 16);
    } else if (f.hairStyle == 1) {
        p.drawChord(10, 2, 10, 7, 0, 180 * 16);
        p.drawRect(10, 5, 2, 8);
        p.drawRect(18, 5, 2, 8);
    } else {
        QPolygonF hood;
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
    for (double lx : {9.0, 12.0, 19.0, 22.0})
        p.drawRect(QRectF(lx * size + (1 - size) * 15, base - 5, 2, 6));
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
    tail.cubicTo(torso.left() - 4, torso.top(), torso.left() - 3, torso.top() - 6, torso.left() - 1,
                 longTail ? torso.top() - 8 : torso.top() - 3);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.end();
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

void DefaultPicture() {
    QImage img = Blank(30, 30, QColor(120, 110, 100));
    QPainter p(&img);
    QLinearGradient g(0, 0, 30, 30);
    g.setColorAt(0, QColor(160, 150, 138));
    g.setColorAt(1, QColor(90, 82, 74));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(50, 44, 40));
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
        for (int col = -1; col < 3; ++col) {
            int x = col * 14 + (row % 2) * 7, y = row * 10;
            int shade = 110 + int(rng.bounded(40));
            QLinearGradient g(x, y, x, y + 9);
            g.setColorAt(0, QColor(shade + 20, shade + 14, shade + 6));
            g.setColorAt(1, QColor(shade - 30, shade - 34, shade - 40));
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
        double x = 14 + rng.bounded(92), y = 18 + rng.bounded(42);
        p.drawLine(QPointF(x, y), QPointF(x + (x - 60) * 0.06, y + 5));
    }
    // Chimney with a wisp of smoke.
    p.setPen(QPen(QColor(60, 40, 30), 1.5));
    p.setBrush(QColor(150, 80, 60));
    p.drawRect(QRectF(78, 4, 10, 18));
    p.setPen(QPen(QColor(200, 200, 210), 2));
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
    Blotches(p, img.rect(), 6, QColor(200, 176, 118), 110, 3, 8, 811);
    p.end();
    Grain(img, 8, 812);
    SaveGame(img, "tiles/sand.bmp");
}

// Wooden planks over the water, where a boat lies ready.
void JettyTile() {
    QImage img = Blank(30, 30, QColor(30, 70, 150));
    QPainter p(&img);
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

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: genpictures <window-pictures-folder> <game-folder>\n");
        return 2;
    }
    // Drawing text needs a GUI application; no display is involved.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    g_windowDir = QString::fromLocal8Bit(argv[1]);
    g_gameDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_windowDir);
    QDir().mkpath(g_gameDir);

    TitlePicture();
    DecorationPicture();
    SignInPicture();
    DesignPicture();
    NewsBackground();
    LoadingPicture();
    FramePictures();
    DeathPicture();
    Crosshair();
    Icon("quelplay", 'Q', QColor(110, 30, 20));
    Icon("quelcarto", 'C', QColor(30, 80, 40));
    Icon("quelforge", 'F', QColor(40, 50, 110));
    Icon("quelbeast", 'B', QColor(90, 30, 90));

    PlayerPictures();
    DefaultPicture();
    MonsterPictures();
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
    return g_failures == 0 ? 0 : 1;
}
