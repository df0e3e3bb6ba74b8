/*
 * Moves menus back inside the available area of their screen as they are shown. One event filter,
 * owned by the top menu, serves it and its submenus.
 */
#include "menuplacement.h"

#include "menuplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace ravix {

namespace {

class WorkAreaKeeper final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A menu's show event comes after Qt has placed it and before its window is mapped.
        if (event->type() == QEvent::Show) {
            auto *menu = static_cast<QMenu *>(watched);
            const QRect placed = menu->geometry();
            // The monitor is chosen by the menu's top-left corner; if that lies off every screen,
            // the menu's own screen is used.
            const QScreen *screen = QGuiApplication::screenAt(placed.topLeft());
            if (!screen)
                screen = menu->screen();
            const QRect inside = screen ? insideArea(placed, screen->availableGeometry()) : placed;
            if (inside != placed)
                menu->move(inside.topLeft());
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepInsideWorkArea(QMenu *menu)
{
    auto *keeper = new WorkAreaKeeper(menu);
    menu->installEventFilter(keeper);
    // The search goes through all levels of child objects, so nested submenus are found too.
    for (QMenu *submenu : menu->findChildren<QMenu *>())
        submenu->installEventFilter(keeper);
}

} // namespace ravix
