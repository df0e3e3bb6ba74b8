#include "onedialog.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace ravix {

OneDialogGuard::OneDialogGuard(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("OneDialog"));
}

void OneDialogGuard::opened(QWidget *dialog)
{
    m_open = dialog;
    dialog->installEventFilter(this);
    dialog->show();
    bringToFront();
}

bool OneDialogGuard::bringToFront() const
{
    if (!m_open)
        return false;
    m_open->raise();
    m_open->activateWindow();
    return true;
}

bool OneDialogGuard::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog is closed once it is hidden by the program: a close hides it (and a settings
    // or registration dialog goes afterwards). A hide of the window system's own, as when
    // the dialog is iconified, leaves it open.
    if (watched == m_open && event->type() == QEvent::Hide && !event->spontaneous()) {
        m_open->removeEventFilter(this);
        m_open = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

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
