// The exit dialog: power the computer off or restart it. OK gives way to a waiting
// message and asks the system, without forcing; should the system refuse, the message
// stays until the user closes the dialog. A closed exit dialog is only hidden.
#pragma once

#include "sessionender.h"
#include "settings.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ravix {

class ExitDialog : public QWidget
{
    Q_OBJECT
public:
    // Sets the runtime's exit mode back to power-off, which the dialog shows chosen.
    ExitDialog(ClockRuntime &runtime, SessionEnder &session, QWidget *owner);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut(QRadioButton *powerOff, QRadioButton *restart);
    void okClicked();
    void cancelClicked();

    ClockRuntime &m_runtime;
    SessionEnder &m_session;
    QGroupBox *m_choices = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_waitMessage = nullptr;
};

} // namespace ravix
