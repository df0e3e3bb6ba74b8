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

QList<QRect> QtScreenInfo::monitors() const
{
    QList<QRect> all;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        all << primary->geometry();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            all << screen->geometry();
    }
    return all;
}

void QtScreenInfo::watch(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { Q_EMIT changed(); });
}

} // namespace ravix
