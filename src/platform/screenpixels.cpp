/*
 * Finds a screen's scale and converts points with it, measuring from the screen's corner.
 */
#include "screenpixels.h"

#include <QGuiApplication>
#include <QScreen>

namespace ravix {

PixelScale scaleOf(const QScreen *screen)
{
    return screen ? PixelScale{screen->geometry().topLeft(), screen->devicePixelRatio()} : PixelScale{};
}

std::optional<PixelScale> scaleHolding(QPoint device)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const PixelScale scale = scaleOf(screen);
        if (QRect(scale.origin, screen->size() * scale.factor).contains(device))
            return scale;
    }
    return std::nullopt;
}

QPoint toLogical(QPoint device, const PixelScale &scale)
{
    // With origin (1920, 0) and factor 2, (2120, 100) becomes (2020, 50); QPoint's division rounds
    // to the nearest pixel.
    return scale.origin + (device - scale.origin) / scale.factor;
}

} // namespace ravix
