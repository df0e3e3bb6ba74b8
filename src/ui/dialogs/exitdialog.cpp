#include "exitdialog.h"

#include "onedialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ravix {

TForm4::TForm4(ClockRuntime &runtime, SessionEnder &session, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_runtime(runtime), m_session(session)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Windows の終了"));
    m_runtime.ExitMode = 0;

    m_groupEX = new QGroupBox(QStringLiteral("次の方法で終了"), this);
    m_groupEX->setObjectName(QStringLiteral("GroupEX"));
    auto *powerOff = new QRadioButton(QStringLiteral("コンピュータの電源を切れる状態にする"), m_groupEX);
    powerOff->setObjectName(QStringLiteral("RadioButton1"));
    powerOff->setChecked(true);
    auto *restart = new QRadioButton(QStringLiteral("コンピュータを再起動する"), m_groupEX);
    restart->setObjectName(QStringLiteral("RadioButton2"));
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
    connect(m_okEx, &QPushButton::clicked, this, &TForm4::OkExClick);
    m_cnx = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    m_cnx->setObjectName(QStringLiteral("CNX"));
    connect(m_cnx, &QPushButton::clicked, this, &TForm4::CNXClick);

    m_exmess = new QLabel(QStringLiteral("処理中です。　しばらくお待ちください。"), this);
    m_exmess->setObjectName(QStringLiteral("EXMESS"));
    m_exmess->setAlignment(Qt::AlignCenter);
    m_exmess->setWordWrap(true);
    QPalette palette = m_exmess->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_exmess->setPalette(palette);
    m_exmess->hide();

    layOut(powerOff, restart);
    centreOnScreen(this);
}

void TForm4::layOut(QRadioButton *powerOff, QRadioButton *restart)
{
    // The classic places and sizes, as a minimum: the captions may need more room with the
    // fonts at hand, and the dialog grows to give it to them.
    auto *options = new QVBoxLayout(m_groupEX);
    options->setContentsMargins(12, 4, 6, 4);
    options->setSpacing(8);
    for (QRadioButton *option : {powerOff, restart}) {
        option->setMinimumHeight(24);
        options->addWidget(option);
    }
    m_groupEX->setMinimumSize(231, 97);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    for (QPushButton *button : {m_okEx, m_cnx}) {
        button->setMinimumSize(97, 27);
        // The waiting message keeps the place it shares with the group.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }
    buttons->addWidget(m_okEx);
    buttons->addStretch();
    buttons->addWidget(m_cnx);

    auto *form = new QGridLayout(this);
    form->setContentsMargins(8, 8, 8, 11);
    form->setVerticalSpacing(11);
    form->addWidget(m_groupEX, 0, 0);
    form->addWidget(m_exmess, 0, 0);
    form->addLayout(buttons, 1, 0);
    setFixedSize(sizeHint().expandedTo(QSize(247, 154)));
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
