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

class TForm4 : public QWidget
{
    Q_OBJECT
public:
    // Sets the runtime's exit mode back to power-off, which the dialog shows chosen.
    TForm4(ClockRuntime &runtime, SessionEnder &session, QWidget *owner);

    QGroupBox *GroupEX = nullptr;
    QRadioButton *RadioButton1 = nullptr; // power off
    QRadioButton *RadioButton2 = nullptr; // restart
    QPushButton *OkEx = nullptr;
    QPushButton *CNX = nullptr;
    QLabel *EXMESS = nullptr;

    void OkExClick();
    void CNXClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ClockRuntime &m_runtime;
    SessionEnder &m_session;
};

} // namespace ravix
