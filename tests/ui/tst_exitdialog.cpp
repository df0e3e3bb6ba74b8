/*
 * Checks the exit dialog against a fake session ender, which records the requested modes in a
 * list. The guard creates the dialog and keeps track of whether it is open, so the tests look at
 * both the guard and the dialog. OK sends one request and leaves a waiting message in place of the
 * options, while Cancel, the close box and Escape send none.
 */
#include "captions.h"
#include "dialogdriver.h"
#include "exitdialog.h"
#include "fakes.h"
#include "onedialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace ravix;
using ravix::test::DialogDriver;
using ravix::test::Step;
using ravix::test::Steps;
namespace step = ravix::test::step;
using Mode = SessionEnder::Mode;
// Lets the enum be a column of test data. The macro belongs outside any namespace, hence the full
// name.
Q_DECLARE_METATYPE(ravix::SessionEnder::Mode)

namespace {

// The dialog's controls, by what they do.
constexpr char kPowerOff[] = "RadioButton1";
constexpr char kRestart[] = "RadioButton2";
constexpr char kOk[] = "OkEx";
constexpr char kCancel[] = "CNX";

} // namespace

class TestExitDialog : public QObject
{
    Q_OBJECT

    test::FakeSessionEnder m_session;
    std::unique_ptr<QWidget> m_clock;
    // Declared after the clock so that it is destroyed before it, the same order as in cleanup().
    std::unique_ptr<OneDialogGuard> m_dialogs;

    ExitDialog *open()
    {
        return m_dialogs->open([this] { return new ExitDialog(m_session, m_clock.get()); });
    }

private Q_SLOTS:
    void init()
    {
        // The fake lives as long as the test object, so requests from an earlier row would
        // otherwise still be in the list.
        m_session.requests.clear();
        m_clock = std::make_unique<QWidget>();
        m_dialogs = std::make_unique<OneDialogGuard>();
        m_clock->show();
    }

    void cleanup()
    {
        m_dialogs.reset();
        m_clock.reset();
    }

    void ok_data()
    {
        QTest::addColumn<Steps>("choices");
        QTest::addColumn<Mode>("expected");
        // Power-off is the choice when nothing is clicked.
        QTest::newRow("untouched") << Steps{} << Mode::PowerOff;
        QTest::newRow("restart") << Steps{step::click(kRestart)} << Mode::Reboot;
        QTest::newRow("restart, then power-off")
            << Steps{step::click(kRestart), step::click(kPowerOff)} << Mode::PowerOff;
    }

    void ok()
    {
        QFETCH(Steps, choices);
        QFETCH(Mode, expected);
        // A QPointer turns null if the dialog is deleted, so the later checks would notice a
        // dialog that did not outlive OK.
        QPointer<ExitDialog> dialog = open();
        const DialogDriver d(dialog);
        perform(d, choices);
        d.click(kOk);

        QCOMPARE(m_session.requests, QList<Mode>{expected});
        // Only the waiting message is left; the dialog stays open.
        QVERIFY(!d.control(kOk)->isVisible());
        QVERIFY(!d.control(kCancel)->isVisible());
        QVERIFY(!d.control("GroupEX")->isVisible());
        QVERIFY(d.control("EXMESS")->isVisible());
        QCOMPARE(d.text("EXMESS"), u"処理中です。　しばらくお待ちください。"_qs);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_dialogs->openDialog(), dialog);

        // A refusal leaves the message until the close box: Escape, like Cancel, is gone.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_dialogs->openDialog(), dialog);
        dialog->close();
        QVERIFY(!m_dialogs->isOpen());
        // Closing the dialog after OK neither repeats nor adds a request.
        QCOMPARE(m_session.requests.size(), 1);
    }

    // Every caption shows whole with the fonts here, the long first option too, before and
    // after OK.
    void captionsFit()
    {
        ExitDialog *dialog = open();
        const DialogDriver d(dialog);
        // Sizes are compared only once the window is exposed, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(test::clippedCaptions(dialog), QStringList{});
        const auto *option = d.control(kPowerOff);
        QVERIFY(option->width() >= option->sizeHint().width());
        // A lower bound only: wider fonts may make the dialog grow beyond 247 by 154.
        QVERIFY(dialog->width() >= 247 && dialog->height() >= 154);
        d.click(kOk);
        QCOMPARE(test::clippedCaptions(dialog), QStringList{});
        // The waiting message stands where the options were.
        QCOMPARE(d.control("EXMESS")->geometry(), d.control("GroupEX")->geometry());
    }

    void closing_data()
    {
        QTest::addColumn<Step>("how");
        QTest::newRow("Cancel") << step::click(kCancel);
        QTest::newRow("close box") << step::closeBox();
        // The key goes to an option button, not to the dialog, so Escape has to work from a
        // control inside it. A failed QVERIFY here leaves only the lambda, not the test that calls
        // it.
        QTest::newRow("Escape") << Step([](const DialogDriver &d) {
            QVERIFY(QTest::qWaitForWindowActive(d.window()));
            d.press(kRestart, Qt::Key_Escape);
        });
    }

    // Restart chosen, then left: nothing is asked, the dialog is only hidden, and the next
    // one shows power-off chosen and asks for it.
    void closing()
    {
        QFETCH(Step, how);
        QPointer<ExitDialog> first = open();
        const DialogDriver d(first);
        d.click(kRestart);
        QVERIFY(d.isChecked(kRestart));
        how(d);
        QVERIFY(!m_dialogs->isOpen());
        QVERIFY(m_session.requests.isEmpty());
        // Carries out any pending deleteLater() now, so that a pointer still set afterwards proves
        // the dialog was hidden and not merely awaiting deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first);
        QVERIFY(!first->isVisible());

        ExitDialog *second = open();
        const DialogDriver again(second);
        // The first dialog still exists, so a different address really means a new dialog.
        QVERIFY(second != first);
        QVERIFY(again.isChecked(kPowerOff));
        QVERIFY(!again.isChecked(kRestart));
        again.click(kOk);
        // The list was empty before, so the restart chosen in the first dialog has not carried
        // over.
        QCOMPARE(m_session.requests, QList<Mode>{Mode::PowerOff});
    }
};

QTEST_MAIN(TestExitDialog)
#include "tst_exitdialog.moc"
