/*
 * Shows a dialog that offers power-off or restart and passes the choice to the session ender. The
 * radio buttons keep m_choice up to date, and OK reads it from there. On OK the choices and
 * buttons give way to a waiting message in the same place, and then the session is asked to end.
 * Cancel just closes the dialog.
 */
#include "exitdialog.h"

#include "onedialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace ravix {

ExitDialog::ExitDialog(SessionEnder &session, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_session(session)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Windows の終了"));

    m_choices = new QGroupBox(QStringLiteral("次の方法で終了"), this);
    m_choices->setObjectName(QStringLiteral("GroupEX"));
    auto *powerOff = new QRadioButton(QStringLiteral("コンピュータの電源を切れる状態にする"), m_choices);
    powerOff->setObjectName(QStringLiteral("RadioButton1"));
    // Checked before the toggled connections below exist, so this does not set m_choice, which
    // must therefore start out as PowerOff to match the button shown.
    powerOff->setChecked(true);
    auto *restart = new QRadioButton(QStringLiteral("コンピュータを再起動する"), m_choices);
    restart->setObjectName(QStringLiteral("RadioButton2"));
    for (const auto &[option, mode] : {std::pair{powerOff, SessionEnder::Mode::PowerOff},
                                       std::pair{restart, SessionEnder::Mode::Reboot}}) {
        // The mode is copied into the lambda, as the loop's pair is gone by the time a button is
        // toggled. A change toggles both buttons, and the one going off is ignored.
        connect(option, &QRadioButton::toggled, this, [this, mode = mode](bool on) {
            if (on)
                m_choice = mode;
        });
    }

    m_ok = new QPushButton(QStringLiteral("OK(&O)"), this);
    m_ok->setObjectName(QStringLiteral("OkEx"));
    connect(m_ok, &QPushButton::clicked, this, &ExitDialog::okClicked);
    m_cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    m_cancel->setObjectName(QStringLiteral("CNX"));
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    cancelOnEscape(m_cancel);

    m_waitMessage = new QLabel(QStringLiteral("処理中です。　しばらくお待ちください。"), this);
    m_waitMessage->setObjectName(QStringLiteral("EXMESS"));
    m_waitMessage->setAlignment(Qt::AlignCenter);
    m_waitMessage->setWordWrap(true);
    QPalette palette = m_waitMessage->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_waitMessage->setPalette(palette);
    // Hidden before layOut runs, so the message adds nothing to the size worked out there.
    m_waitMessage->hide();

    // Needs all the widgets made above. Centring comes after it, once the dialog has its fixed
    // size.
    layOut(powerOff, restart);
    centreOnScreen(this);
}

void ExitDialog::layOut(QRadioButton *powerOff, QRadioButton *restart)
{
    // The classic places and sizes, as a minimum: the captions may need more room with the
    // fonts at hand, and the dialog grows to give it to them.
    auto *options = new QVBoxLayout(m_choices);
    options->setContentsMargins(12, 4, 6, 4);
    options->setSpacing(8);
    for (QRadioButton *option : {powerOff, restart}) {
        option->setMinimumHeight(24);
        options->addWidget(option);
    }
    m_choices->setMinimumSize(231, 97);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    for (QPushButton *button : {m_ok, m_cancel}) {
        button->setMinimumSize(97, 27);
        // The waiting message keeps the place it shares with the group.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }
    buttons->addWidget(m_ok);
    buttons->addStretch();
    buttons->addWidget(m_cancel);

    auto *form = new QGridLayout(this);
    form->setContentsMargins(8, 8, 8, 11);
    form->setVerticalSpacing(11);
    form->addWidget(m_choices, 0, 0);
    // The same cell as the group, so the message appears where the choices were; okClicked hides
    // the one before it shows the other.
    form->addWidget(m_waitMessage, 0, 0);
    form->addLayout(buttons, 1, 0);
    // Width and height are each the larger of the hint and the minimum: a hint of 300 by 140 gives
    // 300 by 154.
    setFixedSize(sizeHint().expandedTo(QSize(247, 154)));
}

void ExitDialog::okClicked()
{
    // The buttons go before the session is asked to end, so OK cannot be clicked a second time
    // meanwhile.
    m_ok->hide();
    m_cancel->hide();
    m_choices->hide();
    m_waitMessage->show();
    m_session.end(m_choice);
}

} // namespace ravix
