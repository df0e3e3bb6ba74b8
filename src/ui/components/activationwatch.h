// When a dialog of the clock becomes the clock's active window anew: on its first show,
// and every time the focus comes back to it from another of the clock's windows (the clock
// window, its menu, another dialog). Coming back from a window that the dialog owns (its
// file or colour dialog, a message box) or from another program does not count: the
// dialog stayed the clock's active window meanwhile. The dialogs reload their controls
// from the live settings at each such activation.
#pragma once

#include <QObject>

class QWidget;
class QWindow;

namespace ravix {

class ActivationWatch : public QObject
{
    Q_OBJECT
public:
    // Watches `dialog`, as its child.
    explicit ActivationWatch(QWidget *dialog);

Q_SIGNALS:
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved(QWindow *focus);
    bool ownedByDialog(const QWindow *window) const;

    QWidget *m_dialog;
    bool m_shown = false;
    // Another window of the clock had the focus since the dialog last had it.
    bool m_otherWindowWasActive = false;
};

} // namespace ravix
