// Only one of the clock's dialogs (settings, program registration, exit) is open at a
// time. The guard opens them and is the one that knows which is open: a dialog command
// while one is open does nothing, and the guard sees for itself when the open dialog
// closes, whichever way (its buttons, the close box, Escape), so that the dialogs need not
// know of the rule.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace ravix {

class OneDialogGuard : public QObject
{
    Q_OBJECT
public:
    explicit OneDialogGuard(QObject *parent = nullptr);

    bool isOpen() const { return !m_open.isNull(); }
    // The dialog that is open, or nullptr.
    QWidget *openDialog() const { return m_open; }

    // Makes and shows a dialog with `make` unless one is open already; returns the new
    // dialog, or nullptr when another one is open (or `make` gave none).
    template<typename Make> auto open(Make &&make) -> decltype(make())
    {
        if (isOpen())
            return nullptr;
        auto *dialog = make();
        if (!dialog)
            return nullptr;
        opened(dialog);
        return dialog;
    }

    // The open dialog comes to the front; false when none is open.
    bool bringToFront() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opened(QWidget *dialog);

    QPointer<QWidget> m_open;
};

// Escape presses `cancel` whenever the button can be pressed: while it is shown and
// enabled in the active window.
void cancelOnEscape(QAbstractButton *cancel);

// Places a dialog at the centre of the screen it is on.
void centreOnScreen(QWidget *dialog);

} // namespace ravix
