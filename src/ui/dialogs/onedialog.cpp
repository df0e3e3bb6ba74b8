#include "onedialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace ravix {

void centreOnScreen(QWidget *dialog)
{
    const QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    dialog->move(frame.topLeft());
}

} // namespace ravix
