// The exit dialog: power the computer off or restart it. Each dialog starts with power-off
// chosen and keeps the user's choice itself. OK gives way to a waiting message and asks
// the system, without forcing; should the system refuse, the message stays until the user
// closes the dialog. A closed exit dialog is only hidden.
#pragma once

#include "sessionender.h"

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
    ExitDialog(SessionEnder &session, QWidget *owner);

private:
    void layOut(QRadioButton *powerOff, QRadioButton *restart);
    void okClicked();

    SessionEnder &m_session;
    SessionEnder::Mode m_choice = SessionEnder::Mode::PowerOff;
    QGroupBox *m_choices = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_waitMessage = nullptr;
};

} // namespace ravix
