#include "activationwatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ravix {

ActivationWatch::ActivationWatch(QWidget *dialog) : QObject(dialog), m_dialog(dialog)
{
    setObjectName(QStringLiteral("ActivationWatch"));
    dialog->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationWatch::focusMoved);
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The first show activates at once, so that the controls are never shown empty, even
    // while the window manager has not given the focus yet.
    if (watched == m_dialog && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        m_otherWindowWasActive = false;
        Q_EMIT activated();
    }
    return QObject::eventFilter(watched, event);
}

bool ActivationWatch::ownedByDialog(const QWindow *window) const
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        for (const QWidget *w = top; w; w = w->parentWidget())
            if (w == m_dialog)
                return true;
        // The completion list of an edit in the dialog (the file dialog's file name) is a
        // pop-up window without a parent.
        if (top->windowType() == Qt::Popup && !top->parentWidget())
            for (QCompleter *completer : m_dialog->findChildren<QCompleter *>())
                if (completer->popup() == top)
                    return true;
        return false;
    }
    return false;
}

void ActivationWatch::focusMoved(QWindow *focus)
{
    // No focus window: another program is active, which does not count. Tool tips never
    // hold the focus for long enough to matter.
    if (!m_shown || !focus || focus->type() == Qt::ToolTip)
        return;
    if (!ownedByDialog(focus)) {
        m_otherWindowWasActive = true;
        return;
    }
    if (focus == m_dialog->windowHandle() && m_otherWindowWasActive) {
        m_otherWindowWasActive = false;
        Q_EMIT activated();
    }
}

} // namespace ravix
