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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut(QRadioButton *powerOff, QRadioButton *restart);
    void OkExClick();
    void CNXClick();

    ClockRuntime &m_runtime;
    SessionEnder &m_session;
    QGroupBox *m_groupEX = nullptr;
    QPushButton *m_okEx = nullptr;
    QPushButton *m_cnx = nullptr;
    QLabel *m_exmess = nullptr;
};

} // namespace ravix
