/*
 * Drives TIconTray against a fake notification area that records each add, modify and remove, and
 * that can be told to refuse them. Some tests set properties on the tray and compare the recorded
 * calls; others send mouse messages through the area, addressed by icon id, and watch the tray's
 * signals and menus. Where the setup makes calls that don't matter, the test clears the record
 * first, so that the comparison covers just the step in question. The area is declared before the
 * tray throughout, because a registered tray still calls it while being destroyed.
 */
#include "fakes.h"
#include "icontray.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace ravix;
using test::FakeNotificationArea;
using Call = FakeNotificationArea::Call;

namespace {

// Gives an icon that is not null, which is what the tray needs before it registers anything. It is
// a function and not a constant because a QPixmap can't be made before the application object
// exists.
QIcon clockIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::cyan);
    return QIcon(pixmap);
}

const QString kAdd = QStringLiteral("add");
const QString kModify = QStringLiteral("modify");
const QString kRemove = QStringLiteral("remove");

// What a tray icon reported, one word per event, in order.
class EventLog : public QObject
{
public:
    // Writes events down in the order the tray emits them, which mouseMessages relies on.
    // Positions are dropped here and checked by eventsCarryThePosition.
    explicit EventLog(TIconTray &tray)
    {
        connect(&tray, &TIconTray::OnClick, this, [this] { events << QStringLiteral("click"); });
        connect(&tray, &TIconTray::OnDblClick, this, [this] { events << QStringLiteral("dblclick"); });
        connect(&tray, &TIconTray::OnMouseDown, this,
                [this](Qt::MouseButton b, TrayShift s, QPoint) { events << word(u"down ", b, s); });
        connect(&tray, &TIconTray::OnMouseUp, this,
                [this](Qt::MouseButton b, TrayShift s, QPoint) { events << word(u"up ", b, s); });
        connect(&tray, &TIconTray::OnMouseMove, this,
                [this](TrayShift, QPoint) { events << QStringLiteral("move"); });
    }
    QStringList events;

private:
    // Builds the word for a button event: "down " with the right button and the double-click flag
    // gives "down R double". Any button other than left and right is written as M.
    static QString word(QStringView what, Qt::MouseButton b, const TrayShift &s)
    {
        const char16_t name = b == Qt::LeftButton ? u'L' : b == Qt::RightButton ? u'R' : u'M';
        return what.toString() + QChar(name) + (s.doubleClick ? QStringLiteral(" double") : QString());
    }
};

} // namespace

class TestIconTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longHintIsCutAndRefreshedAgain()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        tray.setIcon(clockIcon());
        tray.loaded();
        // The icon is registered by now, so the hints that follow are expected as modify calls,
        // not as an add.
        area.calls.clear();

        const QString longHint =
            QStringLiteral("ポラベル 2019(令和 1)年12月31日(火曜日) ポラベル 2019(令和 1)年12月31日(火曜日)");
        // The part that is kept has 44 characters. Counted with two for each Japanese character
        // and one for each other, that is 63.
        const QString cut = QStringLiteral("ポラベル 2019(令和 1)年12月31日(火曜日) ポラベル 2019(令和 1)年");
        tray.setHint(longHint);
        QCOMPARE(tray.Hint(), cut);
        // The full text differs from the stored beginning: the icon is refreshed again.
        tray.setHint(longHint);
        QCOMPARE(area.calls, (QList<Call>{{kModify, tray.IconId(), cut}, {kModify, tray.IconId(), cut}}));
    }

    // Here the text given equals the stored one, unlike the cut hint above, so the setter has
    // nothing to pass on.
    void sameHintMakesNoCall()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        tray.setIcon(clockIcon());
        tray.setHint(QStringLiteral("ポラベル"));
        area.calls.clear();
        tray.setHint(QStringLiteral("ポラベル"));
        QVERIFY(area.calls.isEmpty());
    }

    // Switching the hint off changes only the tip sent to the area. Hint() keeps its text, which
    // is how switching it on again can send the same words without a new setHint().
    void showHintOffGivesAnEmptyTip()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        QVERIFY(tray.ShowHint());
        tray.setIcon(clockIcon());
        tray.setHint(QStringLiteral("5月3日"));
        area.calls.clear();

        tray.setShowHint(false);
        QCOMPARE(tray.Hint(), QStringLiteral("5月3日"));
        tray.setShowHint(false); // no change, no call
        tray.setShowHint(true);
        const quint32 id = tray.IconId();
        QCOMPARE(area.calls,
                 (QList<Call>{{kModify, id, QString()}, {kModify, id, QStringLiteral("5月3日")}}));
    }

    // With no icon set there is nothing to register, and that does not count as a failure:
    // UpdateIcon(true) returns true although the area was not called.
    void emptyIconIsNeverShown()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        tray.setHint(QStringLiteral("ポラベル"));
        tray.loaded();
        QVERIFY(tray.UpdateIcon(true));
        QVERIFY(area.calls.isEmpty());
        QVERIFY(!tray.Registered());
    }

    // The removal carries an empty tip. The hint set afterwards causes no call, since without an
    // icon there is nothing to modify and nothing to add.
    void clearingTheIconRemovesIt()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        tray.setHint(QStringLiteral("ポラベル"));
        tray.setIcon(clockIcon());
        QVERIFY(tray.Registered());
        tray.setIcon(QIcon());
        QVERIFY(!tray.Registered());
        tray.setHint(QStringLiteral("5月3日"));
        const quint32 id = tray.IconId();
        QCOMPARE(area.calls, (QList<Call>{{kAdd, id, QStringLiteral("ポラベル")}, {kRemove, id, QString()}}));
    }

    void destroyingTheComponentRemovesTheIcon()
    {
        FakeNotificationArea area;
        // Kept outside the block because the comparison comes after the tray is gone.
        quint32 id = 0;
        {
            TIconTray tray(area, nullptr);
            id = tray.IconId();
            tray.setIcon(clockIcon());
        }
        {
            // Its destructor must not ask for a removal, or a third call would stand in the
            // record.
            TIconTray never(area, nullptr); // never shown, nothing to remove
        }
        QCOMPARE(area.calls, (QList<Call>{{kAdd, id, QString()}, {kRemove, id, QString()}}));
    }

    // Compares the ids with each other and not with fixed numbers, because earlier tests in this
    // process have already created trays. The count equals the id given out last.
    void instancesGetConsecutiveIds()
    {
        FakeNotificationArea area;
        TIconTray first(area, nullptr);
        TIconTray second(area, nullptr);
        QCOMPARE(second.IconId(), first.IconId() + 1);
        QCOMPARE(TIconTray::IconTrayCount(), second.IconId());
        first.setIcon(clockIcon());
        second.setIcon(clockIcon());
        QCOMPARE(area.calls,
                 (QList<Call>{{kAdd, first.IconId(), QString()}, {kAdd, second.IconId(), QString()}}));
    }

    // The operation follows from the two flags: not registered and shown gives add, registered and
    // shown gives modify, registered and not shown gives remove. The fourth pairing has no row, as
    // it leaves no operation to refuse.
    void refusalKeepsTheState_data()
    {
        QTest::addColumn<bool>("registeredBefore");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("op");
        QTest::newRow("add refused") << false << true << kAdd;
        QTest::newRow("modify refused") << true << true << kModify;
        QTest::newRow("remove refused") << true << false << kRemove;
    }
    void refusalKeepsTheState()
    {
        QFETCH(bool, registeredBefore);
        QFETCH(bool, show);
        QFETCH(QString, op);
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        QSignalSpy errors(&tray, &TIconTray::registrationError);
        // One setIcon() call prepares both starting states. If accepted, the tray is registered;
        // if refused, it keeps the icon but stays unregistered. The refusal reports an error of
        // its own, which is why the spy is cleared below.
        area.succeed = registeredBefore;
        tray.setIcon(clockIcon());
        QCOMPARE(tray.Registered(), registeredBefore);
        errors.clear();
        area.calls.clear();

        area.succeed = false;
        QCOMPARE(tray.UpdateIcon(show), false);
        QCOMPARE(tray.Registered(), registeredBefore);
        // One call and one error: a refused operation is not repeated within the same update.
        QCOMPARE(area.calls.size(), 1);
        QCOMPARE(area.calls.first().op, op);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Registration Error"));

        // A hint given while refused stays stored.
        tray.setHint(QStringLiteral("5月3日"));
        QCOMPARE(tray.Hint(), QStringLiteral("5月3日"));
        // The new hint led to one more attempt, refused like the first. That holds in the "add
        // refused" row too, where the icon is set but not yet registered.
        QCOMPARE(errors.size(), 2);
    }

    // The order of the words counts: a left release reports the click before the button coming up,
    // and a double click reports itself before the press. Menus open on release of the left or
    // right button, not on a press or a double click, and not for the middle button.
    void mouseMessages_data()
    {
        QTest::addColumn<TrayMessage>("message");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("menuOpens");
        const auto l = [](std::initializer_list<const char *> words) {
            QStringList list;
            for (const char *w : words)
                list << QString::fromLatin1(w);
            return list;
        };
        QTest::newRow("move") << TrayMessage::MouseMove << l({"move"}) << false;
        QTest::newRow("left press") << TrayMessage::LeftDown << l({"down L"}) << false;
        QTest::newRow("left release") << TrayMessage::LeftUp << l({"click", "up L"}) << true;
        QTest::newRow("left double click")
            << TrayMessage::LeftDouble << l({"dblclick", "down L double"}) << false;
        QTest::newRow("right press") << TrayMessage::RightDown << l({"down R"}) << false;
        QTest::newRow("right release") << TrayMessage::RightUp << l({"up R"}) << true;
        QTest::newRow("right double click") << TrayMessage::RightDouble << l({"down R double"}) << false;
        QTest::newRow("middle press") << TrayMessage::MiddleDown << l({"down M"}) << false;
        QTest::newRow("middle release") << TrayMessage::MiddleUp << l({"up M"}) << false;
        QTest::newRow("middle double click") << TrayMessage::MiddleDouble << l({"down M double"}) << false;
        // A message the tray does not know passes without an event and without a menu.
        QTest::newRow("other message") << TrayMessage(1024) << QStringList() << false;
    }
    void mouseMessages()
    {
        QFETCH(TrayMessage, message);
        QFETCH(QStringList, expected);
        QFETCH(bool, menuOpens);
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        const EventLog log(tray);
        // Both buttons on the one menu, as the clock has it.
        QMenu menu;
        // The menu is destroyed before the tray, which still has it set for both buttons. The tray
        // has to forget it then, as destroyedMenuClearsBothProperties checks.
        menu.addAction(QStringLiteral("ポラベルの終了"));
        tray.setLBtnPopupMenu(&menu);
        tray.setRBtnPopupMenu(&menu);

        // The message is the same as below and only the id differs, so silence here shows that the
        // tray filters by id.
        area.sendMouse(tray.IconId() + 1, message); // another icon's message
        QVERIFY(log.events.isEmpty());
        QVERIFY(!menu.isVisible());

        area.sendMouse(tray.IconId(), message, QPoint(300, 200));
        QCOMPARE(log.events, expected);
        // The test gets here while the menu is open, so opening it must not block until the user
        // chooses.
        QCOMPARE(menu.isVisible(), menuOpens);
    }

    // The signal's arguments are the button, the shift state and the position, hence the indexes 0
    // and 2.
    void eventsCarryThePosition()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        QSignalSpy ups(&tray, &TIconTray::OnMouseUp);
        area.sendMouse(tray.IconId(), TrayMessage::RightUp, QPoint(321, 123));
        QCOMPARE(ups.size(), 1);
        QCOMPARE(ups.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(ups.first().at(2).toPoint(), QPoint(321, 123));
    }

    // The menu opens with a corner at the place of the click, reaching away from the
    // edges of the monitor's work area: at a bottom-right icon, above it and to its left.
    void menuStandsAtTheClick_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("corner"); // the corner of the menu at the place
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("room around") << area.topLeft() + QPoint(30, 20) << u"top left"_qs;
        // Only 10 pixels remain to the right and 5 below, too few for the menu, so it has to turn
        // both ways.
        QTest::newRow("bottom right") << area.bottomRight() - QPoint(10, 5) << u"bottom right"_qs;
    }
    void menuStandsAtTheClick()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, corner);
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        QMenu menu;
        menu.addAction(QStringLiteral("ポラベルの設定"));
        menu.addAction(QStringLiteral("ポラベルの終了"));
        tray.setRBtnPopupMenu(&menu);
        area.sendMouse(tray.IconId(), TrayMessage::RightUp, at);
        QTRY_VERIFY(menu.isVisible());
        const QRect shown = menu.geometry();
        // The far corner is computed from the size because QRect::bottomRight() lies one pixel
        // inside it: with left 100 and width 50 it gives 149, while the menu's edge is at 150.
        QCOMPARE(corner == u"top left" ? shown.topLeft()
                                       : shown.topLeft() + QPoint(shown.width(), shown.height()),
                 at);
    }

    // Both properties point at one menu, so its destruction has to clear both, or the next release
    // would open a deleted object. The two releases at the end show that events still arrive
    // without a menu.
    void destroyedMenuClearsBothProperties()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        auto menu = std::make_unique<QMenu>();
        tray.setLBtnPopupMenu(menu.get());
        tray.setRBtnPopupMenu(menu.get());
        menu.reset();
        QCOMPARE(tray.LBtnPopupMenu(), nullptr);
        QCOMPARE(tray.RBtnPopupMenu(), nullptr);
        QSignalSpy ups(&tray, &TIconTray::OnMouseUp);
        area.sendMouse(tray.IconId(), TrayMessage::LeftUp);
        area.sendMouse(tray.IconId(), TrayMessage::RightUp);
        QCOMPARE(ups.size(), 2);
    }

    // A tray host that draws the menu itself gets the right button's menu, and only that
    // one: the left button's stays with the click the host reports.
    void rightButtonMenuGoesToTheArea()
    {
        FakeNotificationArea area;
        TIconTray tray(area, nullptr);
        QMenu left;
        QMenu right;
        tray.setLBtnPopupMenu(&left);
        QVERIFY(!area.menus.contains(tray.IconId()));
        tray.setRBtnPopupMenu(&right);
        QCOMPARE(area.menus.value(tray.IconId()), &right);
        tray.setRBtnPopupMenu(nullptr);
        // A missing key gives null here as well, so the area may either drop its entry or store a
        // null menu.
        QCOMPARE(area.menus.value(tray.IconId()), nullptr);
    }

    // The handler deletes the tray in the middle of a left release. The click comes before the
    // button-up event and the menu, so once it has been emitted the tray must check that it still
    // exists before touching its members. The menu staying shut shows that the rest was skipped.
    void clickHandlerMayEndTheComponent()
    {
        FakeNotificationArea area;
        auto *tray = new TIconTray(area, nullptr);
        QMenu menu;
        tray->setLBtnPopupMenu(&menu);
        connect(tray, &TIconTray::OnClick, tray, [tray] { delete tray; });
        const quint32 id = tray->IconId();
        area.sendMouse(id, TrayMessage::LeftUp);
        QVERIFY(!menu.isVisible());
    }

    void hideMainFormHidesTheOwnerAtTheEndOfLoading_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("default keeps the window") << false;
        QTest::newRow("HideMainForm hides it") << true;
    }
    void hideMainFormHidesTheOwnerAtTheEndOfLoading()
    {
        QFETCH(bool, hide);
        FakeNotificationArea area;
        QWidget window;
        window.show();
        // The window owns the tray and deletes it. The window is declared after the area, so the
        // area is still there when the tray removes its icon.
        auto *tray = new TIconTray(area, &window);
        QVERIFY(!tray->HideMainForm());
        tray->setHideMainForm(hide);
        tray->setIcon(clockIcon());
        tray->loaded();
        QCOMPARE(window.isVisible(), !hide);
        // Hiding the owner leaves the icon in place.
        QVERIFY(tray->Registered());
    }
};

QTEST_MAIN(TestIconTray)
#include "tst_icontray.moc"
