#include "qtnotificationarea.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

using namespace ravix;

// Stands for Qt's window of an icon docked in an XEmbed tray, which has this class name.
class QSystemTrayIconSys : public QWidget
{
    Q_OBJECT
public:
    QSystemTrayIconSys() { resize(22, 22); }
};

namespace {

QIcon clockIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::cyan);
    return QIcon(pixmap);
}

} // namespace

class TestQtNotificationArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The test platform has no tray at all: the clock must still get its icon, which Qt
    // docks once a tray appears.
    void addSucceedsWithoutATray()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QtNotificationArea area;
        QVERIFY(area.add(1, clockIcon(), QStringLiteral("ポラベル")));
        const auto icons = area.findChildren<QSystemTrayIcon *>();
        QCOMPARE(icons.size(), 1);
        QVERIFY(icons.first()->isVisible());
        QCOMPARE(icons.first()->toolTip(), QStringLiteral("ポラベル"));
        QCOMPARE(icons.first()->contextMenu(), nullptr);
    }

    // Without a tray no message can be shown beside the icon, nor beside an icon that is
    // only noted (held) or not there: the clock then tells in a box instead.
    void noMessageWithoutATray()
    {
        QtNotificationArea area;
        QVERIFY(!area.showMessage(1, QStringLiteral("ポラベル"), QStringLiteral("起動できませんでした")));
        area.hold();
        QVERIFY(area.add(1, clockIcon(), QStringLiteral("ポラベル")));
        QVERIFY(!area.showMessage(1, QStringLiteral("ポラベル"), QStringLiteral("起動できませんでした")));
        area.release();
        QVERIFY(!area.showMessage(1, QStringLiteral("ポラベル"), QStringLiteral("起動できませんでした")));
        QVERIFY(!area.showMessage(2, QStringLiteral("ポラベル"), QStringLiteral("起動できませんでした")));
    }

    // A status-notifier host draws the icon's menu from the one Qt exports: it must hold
    // the clock's own items, so that choosing one runs the clock's command, while the
    // clock's menu stays a menu of its own (Qt takes an exported menu over).
    void exportedMenuHoldsTheClocksItems_data()
    {
        QTest::addColumn<bool>("menuBeforeIcon");
        QTest::newRow("menu set before the icon is added") << true;
        QTest::newRow("menu set after the icon is shown") << false;
    }
    void exportedMenuHoldsTheClocksItems()
    {
        QFETCH(bool, menuBeforeIcon);
        QMenu clockMenu;
        QAction *settings = clockMenu.addAction(QStringLiteral("ポラベルの設定"));
        clockMenu.addSeparator();
        QMenu *programs = clockMenu.addMenu(QStringLiteral("外部ｱﾌﾟﾘｹｰｼｮﾝ"));
        QAction *program = programs->addAction(QStringLiteral("メモ帳"));
        QAction *close = clockMenu.addAction(QStringLiteral("メニューを閉じる"));

        QtNotificationArea area;
        if (menuBeforeIcon)
            area.setMenu(5, &clockMenu);
        QVERIFY(area.add(5, clockIcon(), QString()));
        if (!menuBeforeIcon)
            area.setMenu(5, &clockMenu);
        const QMenu *exported = area.findChild<QSystemTrayIcon *>()->contextMenu();
        QVERIFY(exported);
        QVERIFY(exported != &clockMenu);
        const QList<QAction *> items = exported->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(0), settings);
        QCOMPARE(items.at(1), clockMenu.actions().at(1));
        QCOMPARE(items.at(3), close);
        QCOMPARE(items.at(2)->text(), programs->title());
        QVERIFY(items.at(2)->menu() && items.at(2)->menu() != programs);
        QCOMPARE(items.at(2)->menu()->actions(), QList<QAction *>{program});
        // The submenu's entry follows the clock's.
        programs->menuAction()->setVisible(false);
        QVERIFY(!items.at(2)->isVisible());
        QVERIFY(clockMenu.actions() ==
                (QList<QAction *>{settings, items.at(1), programs->menuAction(), close}));

        area.setMenu(5, nullptr);
        QCOMPARE(area.findChild<QSystemTrayIcon *>()->contextMenu(), nullptr);
    }

    // The exported menu goes with its icon, and not before: the click that removes the
    // icon may have come from one of its items.
    void exportedMenuGoesWithItsIcon()
    {
        QMenu clockMenu;
        clockMenu.addAction(QStringLiteral("ポラベルの終了"));
        QtNotificationArea area;
        area.setMenu(2, &clockMenu);
        QVERIFY(area.add(2, clockIcon(), QString()));
        QPointer<QMenu> exported = area.findChild<QSystemTrayIcon *>()->contextMenu();
        QVERIFY(area.remove(2));
        QVERIFY(exported);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!exported);
        QCOMPARE(clockMenu.actions().size(), 1);
    }

    void iconsAreKeptApartById()
    {
        QtNotificationArea area;
        QVERIFY(area.add(1, clockIcon(), QStringLiteral("one")));
        QVERIFY(!area.add(1, clockIcon(), QStringLiteral("again")));
        QVERIFY(!area.modify(2, clockIcon(), QStringLiteral("two")));
        QVERIFY(!area.remove(2));
        QVERIFY(area.add(2, clockIcon(), QStringLiteral("two")));
        QVERIFY(area.modify(1, clockIcon(), QStringLiteral("5月3日")));
        QVERIFY(area.remove(2));
        QVERIFY(!area.remove(2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto icons = area.findChildren<QSystemTrayIcon *>();
        QCOMPARE(icons.size(), 1);
        QCOMPARE(icons.first()->toolTip(), QStringLiteral("5月3日"));
    }

    // Held icons answer as shown ones do, and only those still there at the release are
    // shown, with their last picture and tip.
    void heldIconsAreShownAtTheRelease()
    {
        QtNotificationArea area;
        area.hold();
        QVERIFY(area.add(1, clockIcon(), QStringLiteral("ポラベル")));
        QVERIFY(!area.add(1, clockIcon(), QStringLiteral("again")));
        QVERIFY(!area.add(3, QIcon(), QStringLiteral("no picture")));
        QVERIFY(area.add(2, clockIcon(), QStringLiteral("two")));
        QVERIFY(area.modify(1, clockIcon(), QStringLiteral("5月3日")));
        QVERIFY(!area.modify(1, QIcon(), QStringLiteral("no picture")));
        QVERIFY(!area.modify(3, clockIcon(), QStringLiteral("never added")));
        QVERIFY(area.remove(2));
        QVERIFY(!area.remove(2));
        QVERIFY(area.findChildren<QSystemTrayIcon *>().isEmpty());

        area.release();
        const auto icons = area.findChildren<QSystemTrayIcon *>();
        QCOMPARE(icons.size(), 1);
        QVERIFY(icons.first()->isVisible());
        QCOMPARE(icons.first()->toolTip(), QStringLiteral("5月3日"));
        QVERIFY(area.modify(1, clockIcon(), QStringLiteral("5月4日")));
        QCOMPARE(icons.first()->toolTip(), QStringLiteral("5月4日"));
        QVERIFY(!area.add(1, clockIcon(), QStringLiteral("again")));
    }

    void clicksBecomeButtonMessages_data()
    {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<QList<TrayMessage>>("messages");
        QTest::newRow("left click") << QSystemTrayIcon::Trigger
                                    << QList{TrayMessage::LeftDown, TrayMessage::LeftUp};
        QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << QList{TrayMessage::LeftDouble};
        QTest::newRow("right click") << QSystemTrayIcon::Context
                                     << QList{TrayMessage::RightDown, TrayMessage::RightUp};
        QTest::newRow("middle click")
            << QSystemTrayIcon::MiddleClick << QList{TrayMessage::MiddleDown, TrayMessage::MiddleUp};
        QTest::newRow("unknown") << QSystemTrayIcon::Unknown << QList<TrayMessage>{};
    }
    void clicksBecomeButtonMessages()
    {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(QList<TrayMessage>, messages);
        QtNotificationArea area;
        QVERIFY(area.add(7, clockIcon(), QString()));
        QSignalSpy spy(&area, &NotificationArea::mouseMessage);
        QSystemTrayIcon *icon = area.findChild<QSystemTrayIcon *>();
        Q_EMIT icon->activated(reason);
        QList<TrayMessage> got;
        for (const QList<QVariant> &args : std::as_const(spy)) {
            QCOMPARE(args.at(0).toUInt(), 7u);
            got << args.at(1).value<TrayMessage>();
        }
        QCOMPARE(got, messages);
    }

    // In an XEmbed tray the press and the release on the icon are told as they come, and a
    // release away from the icon is not a click: a press that is dragged off opens nothing.
    void dockedIconButtons_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("releasedAt");
        QTest::addColumn<QList<TrayMessage>>("messages");
        const QPoint over(11, 11);
        QTest::newRow("left") << Qt::LeftButton << over << QList{TrayMessage::LeftDown, TrayMessage::LeftUp};
        QTest::newRow("right") << Qt::RightButton << over
                               << QList{TrayMessage::RightDown, TrayMessage::RightUp};
        QTest::newRow("middle") << Qt::MiddleButton << over
                                << QList{TrayMessage::MiddleDown, TrayMessage::MiddleUp};
        QTest::newRow("right dragged off")
            << Qt::RightButton << QPoint(11, -80) << QList{TrayMessage::RightDown};
        QTest::newRow("left dragged off") << Qt::LeftButton << QPoint(40, 11) << QList{TrayMessage::LeftDown};
        QTest::newRow("other buttons") << Qt::BackButton << over << QList<TrayMessage>{};
    }
    void dockedIconButtons()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, releasedAt);
        QFETCH(QList<TrayMessage>, messages);
        QtNotificationArea area;
        QVERIFY(area.add(7, clockIcon(), QString()));
        QSignalSpy spy(&area, &NotificationArea::mouseMessage);
        QSystemTrayIconSys docked;
        QTest::mousePress(&docked, button, Qt::NoModifier, QPoint(11, 11));
        QTest::mouseRelease(&docked, button, Qt::NoModifier, releasedAt);
        QList<TrayMessage> got;
        for (const QList<QVariant> &args : std::as_const(spy)) {
            QCOMPARE(args.at(0).toUInt(), 7u);
            got << args.at(1).value<TrayMessage>();
        }
        QCOMPARE(got, messages);
    }

    // A click may end the clock, which removes the icon that sent the click.
    void removeFromItsOwnClick()
    {
        QtNotificationArea area;
        QVERIFY(area.add(3, clockIcon(), QString()));
        connect(&area, &NotificationArea::mouseMessage, &area,
                [&area](quint32 id) { (void)area.remove(id); });
        Q_EMIT area.findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::Trigger);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(area.findChildren<QSystemTrayIcon *>().isEmpty());
    }
};

QTEST_MAIN(TestQtNotificationArea)
#include "tst_qtnotificationarea.moc"
