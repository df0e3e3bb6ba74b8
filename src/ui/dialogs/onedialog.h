// Only one of the clock's dialogs (settings, program registration, exit) is open at a
// time: opening one marks the shared runtime state, and every way of closing a dialog
// clears the mark again. A dialog command while the mark is set does nothing.
#pragma once

#include "settings.h"

#include <QWidget>

class QAbstractButton;

namespace ravix {

// Makes and shows a dialog with `make` unless one is open already; returns the new dialog,
// or nullptr when another one is open (or `make` gave none).
template<typename Make> auto openOneDialog(ClockRuntime &runtime, Make &&make) -> decltype(make())
{
    if (runtime.dialogOpen != 0)
        return nullptr;
    auto *dialog = make();
    if (!dialog)
        return nullptr;
    runtime.dialogOpen = 1;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// To be called from every dialog's close event and close buttons.
inline void dialogClosed(ClockRuntime &runtime)
{
    runtime.dialogOpen = 0;
}

// Escape presses `cancel` whenever the button can be pressed: while it is shown and
// enabled in the active window.
void cancelOnEscape(QAbstractButton *cancel);

// Places a dialog at the centre of the screen it is on.
void centreOnScreen(QWidget *dialog);

} // namespace ravix
