#include "qtscreeninfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace ravix {

QtScreenInfo::QtScreenInfo(QObject *parent) : ScreenInfo(parent)
{
    const auto notify = [this] { Q_EMIT changed(); };
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, notify](QScreen *screen) {
        watch(screen);
        notify();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, notify);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, notify);
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
}

QRect QtScreenInfo::primaryGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void QtScreenInfo::watch(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { Q_EMIT changed(); });
}

} // namespace ravix
