#include "captions.h"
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
using Mode = SessionEnder::Mode;
Q_DECLARE_METATYPE(ravix::SessionEnder::Mode)

class TestExitDialog : public QObject
{
    Q_OBJECT

    ClockRuntime m_runtime;
    test::FakeSessionEnder m_session;
    std::unique_ptr<QWidget> m_clock;

    // A control of the dialog by its name.
    template<typename T = QWidget> static T *part(const ExitDialog *dialog, const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }

    ExitDialog *open()
    {
        return openOneDialog(m_runtime,
                             [this] { return new ExitDialog(m_runtime, m_session, m_clock.get()); });
    }

private Q_SLOTS:
    void init()
    {
        m_runtime = {};
        m_session.requests.clear();
        m_clock = std::make_unique<QWidget>();
        m_clock->show();
    }

    void cleanup() { m_clock.reset(); }

    void ok_data()
    {
        QTest::addColumn<QStringList>("choices"); // radio buttons clicked, in order
        QTest::addColumn<Mode>("expected");
        QTest::newRow("untouched") << QStringList{} << Mode::PowerOff;
        QTest::newRow("restart") << QStringList{u"RadioButton2"_qs} << Mode::Reboot;
        QTest::newRow("restart, then power-off")
            << QStringList{u"RadioButton2"_qs, u"RadioButton1"_qs} << Mode::PowerOff;
    }

    void ok()
    {
        QFETCH(QStringList, choices);
        QFETCH(Mode, expected);
        QPointer<ExitDialog> dialog = open();
        QVERIFY(dialog);
        for (const QString &name : choices)
            QTest::mouseClick(dialog->findChild<QRadioButton *>(name), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(dialog, "OkEx"), Qt::LeftButton);

        QCOMPARE(m_session.requests, QList<Mode>{expected});
        // Only the waiting message is left; the dialog stays open.
        QVERIFY(!part<QPushButton>(dialog, "OkEx")->isVisible());
        QVERIFY(!part<QPushButton>(dialog, "CNX")->isVisible());
        QVERIFY(!part<QGroupBox>(dialog, "GroupEX")->isVisible());
        QVERIFY(part<QLabel>(dialog, "EXMESS")->isVisible());
        QCOMPARE(part<QLabel>(dialog, "EXMESS")->text(), u"処理中です。　しばらくお待ちください。"_qs);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_runtime.dialogOpen, 1);

        // A refusal leaves the message until the close box: Escape, like Cancel, is gone.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_runtime.dialogOpen, 1);
        dialog->close();
        QCOMPARE(m_runtime.dialogOpen, 0);
        QCOMPARE(m_session.requests.size(), 1);
    }

    // Every caption shows whole with the fonts here, the long first option too, before and
    // after OK.
    void captionsFit()
    {
        ExitDialog *dialog = open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(test::clippedCaptions(dialog), QStringList{});
        const auto *option = part<QRadioButton>(dialog, "RadioButton1");
        QVERIFY(option->width() >= option->sizeHint().width());
        QVERIFY(dialog->width() >= 247 && dialog->height() >= 154);
        QTest::mouseClick(part<QPushButton>(dialog, "OkEx"), Qt::LeftButton);
        QCOMPARE(test::clippedCaptions(dialog), QStringList{});
        // The waiting message stands where the options were.
        QCOMPARE(part<QLabel>(dialog, "EXMESS")->geometry(), part<QGroupBox>(dialog, "GroupEX")->geometry());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << u"Cancel"_qs;
        QTest::newRow("close box") << u"close box"_qs;
        QTest::newRow("Escape") << u"Escape"_qs;
    }

    // Restart chosen, then left: nothing is asked, the dialog is only hidden, and the next
    // one shows power-off chosen and asks for it.
    void closing()
    {
        QFETCH(QString, how);
        QPointer<ExitDialog> first = open();
        QVERIFY(first);
        QTest::mouseClick(part<QRadioButton>(first, "RadioButton2"), Qt::LeftButton);
        QCOMPARE(m_runtime.exitChoice, 1);
        if (how == u"close box"_qs) {
            first->close();
        } else if (how == u"Escape"_qs) {
            QVERIFY(QTest::qWaitForWindowActive(first));
            QTest::keyClick(part(first, "RadioButton2"), Qt::Key_Escape);
        } else {
            QTest::mouseClick(part<QPushButton>(first, "CNX"), Qt::LeftButton);
        }
        QCOMPARE(m_runtime.dialogOpen, 0);
        QVERIFY(m_session.requests.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first);
        QVERIFY(!first->isVisible());

        ExitDialog *second = open();
        QVERIFY(second);
        QVERIFY(second != first);
        QCOMPARE(m_runtime.exitChoice, 0);
        QVERIFY(part<QRadioButton>(second, "RadioButton1")->isChecked());
        QVERIFY(!part<QRadioButton>(second, "RadioButton2")->isChecked());
        QTest::mouseClick(part<QPushButton>(second, "OkEx"), Qt::LeftButton);
        QCOMPARE(m_session.requests, QList<Mode>{Mode::PowerOff});
    }
};

QTEST_MAIN(TestExitDialog)
#include "tst_exitdialog.moc"
