#include "assets/markpictures.h"

#include <QRadialGradient>

#include "assets/drawing.h"
#include "assets/picturefiles.h"

namespace genpictures {

namespace {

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
    Save(img, WindowPicturePath(name + ".png"), "PNG");
    Save(img, WindowPicturePath(name + ".ico"), "ICO");
}

}  // namespace

void DrawMarkPictures() {
    Crosshair();
    Icon("quelplay", 'Q', QColor(110, 30, 20));
    Icon("quelcarto", 'C', QColor(30, 80, 40));
    Icon("quelforge", 'F', QColor(40, 50, 110));
    Icon("quelbeast", 'B', QColor(90, 30, 90));
}

}  // namespace genpictures
