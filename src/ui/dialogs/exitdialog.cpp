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
    m_groupEX = new QGroupBox(QStringLiteral("次の方法で終了"), this);
    m_groupEX->setObjectName(QStringLiteral("GroupEX"));
    m_groupEX->setGeometry(groupPlace);
    auto *powerOff = new QRadioButton(QStringLiteral("コンピュータの電源を切れる状態にする"), m_groupEX);
    powerOff->setObjectName(QStringLiteral("RadioButton1"));
    powerOff->setGeometry(12, 28, 213, 24);
    powerOff->setChecked(true);
    auto *restart = new QRadioButton(QStringLiteral("コンピュータを再起動する"), m_groupEX);
    restart->setObjectName(QStringLiteral("RadioButton2"));
    restart->setGeometry(12, 60, 213, 24);
    connect(powerOff, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_runtime.ExitMode = 0;
    });
    connect(restart, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_runtime.ExitMode = 1;
    });

    m_okEx = new QPushButton(QStringLiteral("OK(&O)"), this);
    m_okEx->setObjectName(QStringLiteral("OkEx"));
    m_okEx->setGeometry(16, 116, 97, 27);
    connect(m_okEx, &QPushButton::clicked, this, &TForm4::OkExClick);
    m_cnx = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    m_cnx->setObjectName(QStringLiteral("CNX"));
    m_cnx->setGeometry(134, 116, 97, 27);
    connect(m_cnx, &QPushButton::clicked, this, &TForm4::CNXClick);

    m_exmess = new QLabel(QStringLiteral("処理中です。　しばらくお待ちください。"), this);
    m_exmess->setObjectName(QStringLiteral("EXMESS"));
    m_exmess->setGeometry(groupPlace);
    m_exmess->setAlignment(Qt::AlignCenter);
    m_exmess->setWordWrap(true);
    QPalette palette = m_exmess->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_exmess->setPalette(palette);
    m_exmess->hide();

    centreOnScreen(this);
}

void TForm4::OkExClick()
{
    const SessionEnder::Mode mode =
        m_runtime.ExitMode == 1 ? SessionEnder::Mode::Reboot : SessionEnder::Mode::PowerOff;
    m_okEx->hide();
    m_cnx->hide();
    m_groupEX->hide();
    m_exmess->show();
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
