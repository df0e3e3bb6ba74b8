#include "clockmenu.h"
#include "facesurface.h"
#include "pointerwatch.h"
#include "settingmeanings.h"
#include "settingsfixture.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMessageBox>
#include <QPushButton>

using namespace ravix;
using namespace ravix::test;

namespace {

constexpr char kItem[] = "ClickThroughItem";

bool letsTheMouseThrough(const QWidget &window)
{
    return window.windowFlags().testFlag(Qt::WindowTransparentForInput) &&
           (!window.windowHandle() || window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
}

// The widget keeps its opacity cut down to steps of 1/255 (the window system is given it
// as it is).
bool isOpacity(const QWidget &window, qreal expected)
{
    if (qAbs(window.windowOpacity() - expected) < 1.0 / 255)
        return true;
    qWarning("opacity %f, not %f", window.windowOpacity(), expected);
    return false;
}

void enter(QWidget *window)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(window, &event);
}

void leave(QWidget *window)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(window, &event);
}

} // namespace

class TestDeskLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the stored desktop settings make of the clock from its start: its opacity, a
    // see-through window and face, the outline, the mouse let through and the menu's item
    // checked, the pointer asked for only where fading and click-through are both on. An
    // untouched store leaves the clock as it always was, and asks the window system nothing.
    void fromTheStart_data()
    {
        QTest::addColumn<ClockSettings>("stored");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<bool>("seeThrough");
        QTest::addColumn<QColor>("outline"); // invalid: none
        QTest::addColumn<bool>("through");
        QTest::addColumn<bool>("asking");
        QTest::newRow("untouched") << ClockSettings{} << 1.0 << false << QColor() << false << false;
        ClockSettings s;
        s.opacityPercent = 45;
        QTest::newRow("45 %") << s << 0.45 << false << QColor() << false << false;
        s = {};
        s.opacityPercent = 5;
        QTest::newRow("below the page's range") << s << 0.2 << false << QColor() << false << false;
        s = {};
        s.clearBackground = 1;
        QTest::newRow("clear background") << s << 1.0 << true << QColor() << false << false;
        s = {};
        s.outline = 1;
        s.outlineColour = 0x0000ff;
        QTest::newRow("outline") << s << 1.0 << false << QColor(Qt::red) << false << false;
        s.outline = 2;
        QTest::newRow("outline switch not 1") << s << 1.0 << false << QColor() << false << false;
        s = {};
        s.clickThrough = 1;
        QTest::newRow("click-through") << s << 1.0 << false << QColor() << true << false;
        s.fadeUnderPointer = 1;
        QTest::newRow("click-through, fading") << s << 1.0 << false << QColor() << true << true;
        s.clickThrough = 0;
        QTest::newRow("fading") << s << 1.0 << false << QColor() << false << false;
    }
    void fromTheStart()
    {
        QFETCH(ClockSettings, stored);
        QFETCH(qreal, opacity);
        QFETCH(bool, seeThrough);
        QFETCH(QColor, outline);
        QFETCH(bool, through);
        QFETCH(bool, asking);
        ClockFixture c(&stored);
        c.window->show();
        QVERIFY(c.tick());
        QVERIFY(isOpacity(*c.window, opacity));
        QCOMPARE(c.window->testAttribute(Qt::WA_TranslucentBackground), seeThrough);
        QCOMPARE(c.window->autoFillBackground(), !seeThrough);
        FaceLabel::Look look;
        look.seeThrough = seeThrough;
        if (outline.isValid())
            look.outline = outline;
        QCOMPARE(c.label()->look(), look);
        QCOMPARE(letsTheMouseThrough(*c.window), through);
        QCOMPARE(c.fakes.windowSystem.clickThroughCalls, through ? QList<bool>{true} : QList<bool>{});
        QCOMPARE(c.item(QString::fromLatin1(kItem))->isChecked(), through);
        QCOMPARE(c.part<PointerWatch>({})->asking(), asking);
        if (seeThrough)
            QCOMPARE(c.label()->surface()->requestedFormat().alphaBufferSize(), 8);
    }

    // Where no compositor runs, a clear background is drawn in the face's background
    // colour, the frame too: no frame is seen, and no pixel is left to show black.
    void clearWithoutACompositor()
    {
        ClockSettings s;
        s.backgroundColour = 0x00ff00; // green
        ClockFixture c(&s);
        c.fakes.windowSystem.compositor = false;
        c.window->show();
        QVERIFY(c.tick());
        const QColor frame = c.window->palette().color(QPalette::Window);
        QVERIFY(frame != QColor(Qt::green));
        c.state.settings.clearBackground = 1;
        c.window->applyCommittedSettings();
        QVERIFY(!c.window->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!c.label()->look().seeThrough);
        QCOMPARE(c.window->palette().color(QPalette::Window), QColor(Qt::green));
        const QImage shown = c.window->grab().toImage();
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::green));
        // Off again: the frame as before.
        c.state.settings.clearBackground = 0;
        c.window->applyCommittedSettings();
        QCOMPARE(c.window->palette().color(QPalette::Window), frame);
    }

    // Turned on at run time, the see-through window is made anew: where it stood, with its
    // flags (above the others, no focus, the mouse let through), its opacity and its face;
    // and back again.
    void seeThroughAtRunTime()
    {
        ClockSettings s;
        s.opacityPercent = 60;
        s.clickThrough = 1;
        ClockFixture c(&s, {200, 120});
        c.window->show();
        QVERIFY(c.tick());
        const QPoint place = c.window->pos();
        const Qt::WindowFlags flags = c.window->windowFlags();
        for (const bool on : {true, false}) {
            c.state.settings.clearBackground = on ? 1 : 0;
            c.window->applyCommittedSettings();
            QVERIFY(c.window->isVisible());
            QCOMPARE(c.window->testAttribute(Qt::WA_TranslucentBackground), on);
            QCOMPARE(c.window->pos(), place);
            QCOMPARE(c.window->windowFlags(), flags);
            QVERIFY(c.window->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
            QVERIFY(c.window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(isOpacity(*c.window, 0.6));
            QTRY_VERIFY(c.label()->surface() && c.label()->surface()->isVisible());
            QCOMPARE(c.label()->surface()->parent(), c.window->windowHandle());
            QCOMPARE(c.label()->surface()->requestedFormat().alphaBufferSize() == 8, on);
            QCOMPARE(c.window->windowHandle()->requestedFormat().alphaBufferSize() == 8, on);
            QCOMPARE(c.window->windowHandle()->findChildren<FaceSurface *>().size(), 1);
            QCOMPARE(c.label()->look().seeThrough, on);
        }
    }

    // Fading: to a fifth of the clock's opacity while the pointer is over it, back when it
    // leaves; told by the window's enter and leave events, or, with the mouse let through,
    // by asking where the pointer is. Off, the pointer changes nothing.
    void fadesUnderThePointer_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::addColumn<bool>("through");
        QTest::newRow("fading") << true << false;
        QTest::newRow("fading, the mouse let through") << true << true;
        QTest::newRow("not fading") << false << false;
    }
    void fadesUnderThePointer()
    {
        QFETCH(bool, fade);
        QFETCH(bool, through);
        ClockSettings s;
        s.opacityPercent = 50;
        s.fadeUnderPointer = fade ? 1 : 0;
        s.clickThrough = through ? 1 : 0;
        ClockFixture c(&s, {300, 200});
        QCursor::setPos(QPoint(10, 10));
        QTRY_COMPARE(QCursor::pos(), QPoint(10, 10));
        c.window->show();
        QVERIFY(c.tick());
        auto *poll = c.part<QTimer>(QStringLiteral("PointerPoll"));
        const qreal faded = fade ? 0.1 : 0.5;
        QVERIFY(isOpacity(*c.window, 0.5));
        if (through) {
            QCursor::setPos(c.window->geometry().center());
            QTRY_COMPARE(QCursor::pos(), c.window->geometry().center());
            QVERIFY(runTimer(poll));
        } else {
            enter(c.window.get());
        }
        QVERIFY(isOpacity(*c.window, faded));
        // A faded clock is dragged as ever.
        if (!through) {
            c.dragFace({5, 5}, {20, 10});
            QCOMPARE(c.window->pos(), QPoint(320, 210));
        }
        if (through) {
            QCursor::setPos(QPoint(10, 10));
            QTRY_COMPARE(QCursor::pos(), QPoint(10, 10));
            QVERIFY(runTimer(poll));
        } else {
            leave(c.window.get());
        }
        QVERIFY(isOpacity(*c.window, 0.5));
        // Turned off while faded: the clock's own opacity at once, and nothing is asked.
        if (fade) {
            enter(c.window.get());
            if (through) {
                QCursor::setPos(c.window->geometry().center());
                QTRY_COMPARE(QCursor::pos(), c.window->geometry().center());
                QVERIFY(runTimer(poll));
            }
            QVERIFY(isOpacity(*c.window, 0.1));
            c.state.settings.fadeUnderPointer = 0;
            c.window->applyCommittedSettings();
            QVERIFY(isOpacity(*c.window, 0.5));
            QVERIFY(!poll->isActive());
        }
    }

    // The tray menu's item turns click-through off and on: live at once, stored as a
    // commit stores, and the settings dialog shows it at its next activation.
    void trayItemIsTheWayBack()
    {
        ClockSettings s;
        s.clickThrough = 1;
        SettingsFixture f(&s);
        QAction *item = f.item(QString::fromLatin1(kItem));
        QVERIFY(item->isCheckable());
        QCOMPARE(item->text(), u"マウス操作を透過する"_qs);
        QVERIFY(item->isChecked());
        QVERIFY(letsTheMouseThrough(*f.window));
        const DialogDriver d(f.open());
        QVERIFY(d.isChecked("ClickThrough"));
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!letsTheMouseThrough(*f.window));
        QCOMPARE(f.state.settings.clickThrough, 0);
        QCOMPARE(f.storedSettings().clickThrough, 0);
        f.clockAndBack(d);
        QVERIFY(!d.isChecked("ClickThrough"));
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(letsTheMouseThrough(*f.window));
        QCOMPARE(f.storedSettings().clickThrough, 1);
        f.clockAndBack(d);
        QVERIFY(d.isChecked("ClickThrough"));
        QCOMPARE(f.fakes.windowSystem.clickThroughCalls, (QList<bool>{true, false, true}));
    }

    // Where the desktop has no notification area, turning click-through on asks first,
    // naming the way back; nothing is committed unless the user says yes. With a
    // notification area, or with click-through on already, nothing is asked.
    void askedWithoutANotificationArea_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("onBefore");
        QTest::addColumn<QString>("answer"); // empty: no box expected
        QTest::addColumn<bool>("committed");
        QTest::newRow("no area, yes") << false << false << u"CommitQuestionYes"_qs << true;
        QTest::newRow("no area, no") << false << false << u"CommitQuestionNo"_qs << false;
        QTest::newRow("an area") << true << false << QString() << true;
        QTest::newRow("no area, on already") << false << true << QString() << true;
    }
    void askedWithoutANotificationArea()
    {
        QFETCH(bool, present);
        QFETCH(bool, onBefore);
        QFETCH(QString, answer);
        QFETCH(bool, committed);
        ClockSettings s;
        s.clickThrough = onBefore ? 1 : 0;
        SettingsFixture f(&s);
        f.fakes.notificationArea.isPresent = present;
        const DialogDriver d(f.open());
        if (!onBefore)
            d.click("ClickThrough");
        d.press("OpacityBar", Qt::Key_PageDown);
        d.click(kUpdateButton);
        QMessageBox *box = d.shownBox("CommitQuestion");
        QCOMPARE(box != nullptr, !answer.isEmpty());
        if (box) {
            QVERIFY(box->text().contains(u"ravix --settings"_qs));
            // Asked, nothing is live yet.
            QCOMPARE(f.state.settings.clickThrough, 0);
            QCOMPARE(f.state.settings.opacityPercent, 100);
            box->findChild<QPushButton *>(answer)->click();
        }
        QCOMPARE(f.state.settings.clickThrough, committed || onBefore ? 1 : 0);
        QCOMPARE(f.state.settings.opacityPercent, committed ? 90 : 100);
        QCOMPARE(letsTheMouseThrough(*f.window), committed || onBefore);
    }

    // Beside the opacity bar the page tells when no compositor runs, asked at each
    // activation.
    void opacityNote()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        QCOMPARE(d.text("OpacityNote"), QString());
        f.fakes.windowSystem.compositor = false;
        f.clockAndBack(d);
        QCOMPARE(d.text("OpacityNote"), u"ウィンドウを合成する環境でないため、不透明度は変わりません"_qs);
        f.fakes.windowSystem.compositor = true;
        f.clockAndBack(d);
        QCOMPARE(d.text("OpacityNote"), QString());
    }
};

QTEST_MAIN(TestDeskLook)
#include "tst_desklook.moc"
