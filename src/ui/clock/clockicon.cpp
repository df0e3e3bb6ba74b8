#include "clockicon.h"

#include <QPainter>
#include <QPixmap>

namespace ravix {

namespace {

QPixmap clockPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // The face in the clock's default colours: cyan figures on black.
    p.setPen(QPen(QColor(0, 255, 255), 2.5));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    for (int hour = 0; hour < 12; hour += 3) {
        p.save();
        p.translate(16, 16);
        p.rotate(hour * 30.0);
        p.drawLine(QPointF(0, -11), QPointF(0, -9));
        p.restore();
    }
    p.setPen(QPen(QColor(0, 255, 255), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));  // minutes
    p.drawLine(QPointF(16, 16), QPointF(22, 16)); // hours
    return pixmap;
}

} // namespace

QIcon clockIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(clockPixmap(size));
    return icon;
}

} // namespace ravix
