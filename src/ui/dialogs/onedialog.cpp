#include "onedialog.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace ravix {

void cancelOnEscape(QAbstractButton *cancel)
{
    // A shortcut of the button's own window that is live only while the button is.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), cancel);
    QObject::connect(escape, &QShortcut::activated, cancel, &QAbstractButton::click);
}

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
