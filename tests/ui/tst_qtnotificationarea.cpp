/*
 * Checks how QtNotificationArea turns icons known by number into QSystemTrayIcon children, and
 * their clicks into mouseMessage() signals that carry the number. The tests reach the icons with
 * findChildren() and emit activated() on them, so neither a tray nor a mouse is needed. A removed
 * icon may linger until its deferred delete runs, so the tests flush those events before they
 * count children.
 */
#include "qtnotificationarea.h"

#include <QApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

using namespace ravix;

namespace {

// A function and not a constant, because a QPixmap needs the application object, which exists only
// once main() runs. The pixmap is filled so that the icon is not null.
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
        // Visible is what was asked of the icon, not whether a tray displays it, so it holds here
        // as well.
        QVERIFY(icons.first()->isVisible());
        QCOMPARE(icons.first()->toolTip(), QStringLiteral("ポラベル"));
        QCOMPARE(icons.first()->contextMenu(), nullptr);
    }

    // An id can be added once; modify() and remove() refuse an id that is not there. Id 1
    // therefore keeps the tip "one" after the refused second add, until modify() changes it.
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
        // The event loop does not run between these calls, so deferred deletes have to be sent by
        // hand, or the icon of id 2 could still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto icons = area.findChildren<QSystemTrayIcon *>();
        QCOMPARE(icons.size(), 1);
        QCOMPARE(icons.first()->toolTip(), QStringLiteral("5月3日"));
    }

    // Qt reports a finished click once, so a single click must come out as a down and an up, in
    // that order. A double click is one message, and an unknown reason gives none.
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
            // The first argument is the id given to add(), the second the message.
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
        // A Trigger stands for two messages, so this may run twice. The second remove() would find
        // nothing, hence the dropped result.
        connect(&area, &NotificationArea::mouseMessage, &area,
                [&area](quint32 id) { (void)area.remove(id); });
        Q_EMIT area.findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::Trigger);
        // Deleting the icon during its own signal would pull the sender away from under the
        // running emit; it has to be gone only after this flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(area.findChildren<QSystemTrayIcon *>().isEmpty());
    }
};

QTEST_MAIN(TestQtNotificationArea)
#include "tst_qtnotificationarea.moc"
