#include "exitdialog.h"

#include "onedialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ravix {

TForm4::TForm4(ClockRuntime &runtime, SessionEnder &session, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_runtime(runtime), m_session(session)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Windows の終了"));
    setFixedSize(247, 154);
    m_runtime.ExitMode = 0;

    const QRect groupPlace(8, 8, 231, 97);
    GroupEX = new QGroupBox(QStringLiteral("次の方法で終了"), this);
    GroupEX->setObjectName(QStringLiteral("GroupEX"));
    GroupEX->setGeometry(groupPlace);
    RadioButton1 = new QRadioButton(QStringLiteral("コンピュータの電源を切れる状態にする"), GroupEX);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(12, 28, 213, 24);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("コンピュータを再起動する"), GroupEX);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(12, 60, 213, 24);
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_runtime.ExitMode = 0;
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_runtime.ExitMode = 1;
    });

    OkEx = new QPushButton(QStringLiteral("OK(&O)"), this);
    OkEx->setObjectName(QStringLiteral("OkEx"));
    OkEx->setGeometry(16, 116, 97, 27);
    connect(OkEx, &QPushButton::clicked, this, &TForm4::OkExClick);
    CNX = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    CNX->setObjectName(QStringLiteral("CNX"));
    CNX->setGeometry(134, 116, 97, 27);
    connect(CNX, &QPushButton::clicked, this, &TForm4::CNXClick);

    EXMESS = new QLabel(QStringLiteral("処理中です。　しばらくお待ちください。"), this);
    EXMESS->setObjectName(QStringLiteral("EXMESS"));
    EXMESS->setGeometry(groupPlace);
    EXMESS->setAlignment(Qt::AlignCenter);
    EXMESS->setWordWrap(true);
    QPalette palette = EXMESS->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    EXMESS->setPalette(palette);
    EXMESS->hide();

    centreOnScreen(this);
}

void TForm4::OkExClick()
{
    const SessionEnder::Mode mode =
        m_runtime.ExitMode == 1 ? SessionEnder::Mode::Reboot : SessionEnder::Mode::PowerOff;
    OkEx->hide();
    CNX->hide();
    GroupEX->hide();
    EXMESS->show();
    m_session.end(mode);
}

void TForm4::CNXClick()
{
    dialogClosed(m_runtime);
    close();
}

void TForm4::closeEvent(QCloseEvent *event)
{
    dialogClosed(m_runtime);
    event->accept();
}

} // namespace ravix
