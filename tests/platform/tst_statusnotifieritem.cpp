// The clock's StatusNotifierItem and its exported menu as a status-notifier host meets
// them, on a private session bus of the test's own: the test stands in for the host and
// its watcher, reads the item's properties, calls it as a panel does, and reads and works
// the menu.
#include "dbusmenuexporter.h"
#include "qtnotificationarea.h"
#include "statusnotifieritem.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

using namespace ravix;

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// A session bus of the test's own that starts nothing by itself.
class PrivateBus
{
public:
    PrivateBus()
    {
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(config));
        // Everything allowed, nothing started on demand.
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:path=");
        file.write(QFile::encodeName(m_dir.filePath(QStringLiteral("bus.sock"))));
        file.write("</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        // Ends with the test, however the test ends.
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--print-address=1"), QStringLiteral("--config-file=") + config});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(30000))
            qFatal("the private session bus did not start");
        const QByteArray address = m_daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// The host's watcher: it takes the items' registrations and says whether a host runs.
class WatcherAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit WatcherAdaptor(QObject *watcher) : QDBusAbstractAdaptor(watcher) {}
    bool hostRegistered() const { return host; }
    QStringList items() const { return registered; }
    int protocolVersion() const { return 0; }

    bool host = true;
    QStringList registered;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service) { registered << service; }
    void RegisterStatusNotifierHost(const QString &) {}
};

class Watcher
{
public:
    explicit Watcher(bool host = true) : m_adaptor(new WatcherAdaptor(&m_object))
    {
        m_adaptor->host = host;
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_object,
                           QDBusConnection::ExportAdaptors);
        bus.registerService(kWatcher);
    }
    ~Watcher()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(kWatcher);
        bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }
    QStringList registered() const { return m_adaptor->registered; }

private:
    QObject m_object;
    WatcherAdaptor *m_adaptor;
};

QIcon clockIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(0x12, 0x34, 0x56));
    return QIcon(pixmap);
}

// A call as the host makes it; the answer, once it has come (the item answers from the
// event loop that the call keeps running).
QDBusMessage hostCall(const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 10000);
}

QVariant itemProperty(const StatusNotifierItem &item, const QString &name)
{
    const QDBusMessage reply =
        hostCall(item.serviceName(), QStringLiteral("/StatusNotifierItem"),
                 QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.kde.StatusNotifierItem"), name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
}

QDBusMessage menuCall(const StatusNotifierItem &item, const QString &method, const QVariantList &arguments)
{
    return hostCall(item.serviceName(), QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                    method, arguments);
}

// The menu as the host lays it out: each item "label" (or "-" for a separator), with
// "(hidden)" or "(disabled)" after it and its submenu's items in brackets.
QString shown(const DBusMenuLayoutItem &item)
{
    QString text = item.properties.value(QStringLiteral("type")).toString() == u"separator"
                       ? QStringLiteral("-")
                       : item.properties.value(QStringLiteral("label")).toString();
    if (!item.properties.value(QStringLiteral("visible"), true).toBool())
        text += QStringLiteral("(hidden)");
    if (!item.properties.value(QStringLiteral("enabled"), true).toBool())
        text += QStringLiteral("(disabled)");
    if (!item.children.isEmpty()) {
        QStringList children;
        for (const DBusMenuLayoutItem &child : item.children)
            children << shown(child);
        text += u'[' + children.join(u' ') + u']';
    }
    return text;
}

DBusMenuLayoutItem layoutOf(const StatusNotifierItem &item)
{
    const QDBusMessage reply = menuCall(item, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {};
    return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().at(1));
}

// The id the host knows an item of the top level by, from its place there.
int idAt(const StatusNotifierItem &item, int index)
{
    return layoutOf(item).children.value(index).id;
}

bool serviceOnBus(const QString &name)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name);
}

} // namespace

class TestStatusNotifierItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerDBusMenuTypes();
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    // A host runs where a watcher is on the bus and says that a host has registered with it.
    void hostRunning()
    {
        QVERIFY(!StatusNotifierItem::hostRunning());
        {
            Watcher noHost(false);
            QVERIFY(!StatusNotifierItem::hostRunning());
        }
        Watcher watcher;
        QVERIFY(StatusNotifierItem::hostRunning());
    }

    // The item registers under its own name, and again with a watcher that comes later
    // (a panel started, or started again); it is gone from the bus with the item.
    void registration()
    {
        auto watcher = std::make_unique<Watcher>();
        auto item = std::make_unique<StatusNotifierItem>(4, clockIcon(), QStringLiteral("ポラベル"));
        const QString name = item->serviceName();
        QCOMPARE(name,
                 QStringLiteral("org.kde.StatusNotifierItem-%1-4").arg(QCoreApplication::applicationPid()));
        QTRY_COMPARE(watcher->registered(), QStringList{name});
        QVERIFY(serviceOnBus(name));
        watcher.reset();
        watcher = std::make_unique<Watcher>();
        QTRY_COMPARE(watcher->registered(), QStringList{name});
        item.reset();
        QTRY_VERIFY(!serviceOnBus(name));
    }

    // What the host draws: the picture (ARGB in network byte order), the tip, and the
    // menu it can draw.
    void properties()
    {
        Watcher watcher;
        StatusNotifierItem item(1, clockIcon(), QStringLiteral("ポラベル"));
        QCOMPARE(itemProperty(item, QStringLiteral("Status")).toString(), QStringLiteral("Active"));
        QCOMPARE(itemProperty(item, QStringLiteral("Category")).toString(),
                 QStringLiteral("ApplicationStatus"));
        const auto pixmaps = qdbus_cast<SniPixmaps>(itemProperty(item, QStringLiteral("IconPixmap")));
        QVERIFY(!pixmaps.isEmpty());
        QCOMPARE(pixmaps.first().width, 16);
        QCOMPARE(pixmaps.first().height, 16);
        QCOMPARE(pixmaps.first().pixels.size(), 16 * 16 * 4);
        QCOMPARE(pixmaps.first().pixels.left(4), QByteArray("\xff\x12\x34\x56", 4));
        QCOMPARE(qdbus_cast<SniToolTip>(itemProperty(item, QStringLiteral("ToolTip"))).title,
                 QStringLiteral("ポラベル"));
        QCOMPARE(qvariant_cast<QDBusObjectPath>(itemProperty(item, QStringLiteral("Menu"))).path(),
                 QStringLiteral("/NO_DBUSMENU"));
        QMenu menu;
        item.setMenu(&menu);
        QCOMPARE(qvariant_cast<QDBusObjectPath>(itemProperty(item, QStringLiteral("Menu"))).path(),
                 QStringLiteral("/MenuBar"));

        // A new tip is told, and read anew.
        QSignalSpy told(&item, &StatusNotifierItem::tipChanged);
        item.setTip(QStringLiteral("5月3日"));
        item.setTip(QStringLiteral("5月3日"));
        QCOMPARE(told.size(), 1);
        QCOMPARE(qdbus_cast<SniToolTip>(itemProperty(item, QStringLiteral("ToolTip"))).title,
                 QStringLiteral("5月3日"));
    }

    // The host asks for the menu or tells a click with the place of its icon, which under
    // Wayland is the only place known; without one, the pointer's.
    void hostCalls_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QList<TrayMessage>>("messages");
        QTest::newRow("ContextMenu") << u"ContextMenu"_qs << QPoint(1250, 1010)
                                     << QList{TrayMessage::RightDown, TrayMessage::RightUp};
        QTest::newRow("Activate") << u"Activate"_qs << QPoint(1250, 1010)
                                  << QList{TrayMessage::LeftDown, TrayMessage::LeftUp};
        QTest::newRow("SecondaryActivate") << u"SecondaryActivate"_qs << QPoint(30, 5)
                                           << QList{TrayMessage::MiddleDown, TrayMessage::MiddleUp};
        QTest::newRow("ContextMenu without a place")
            << u"ContextMenu"_qs << QPoint(0, 0) << QList{TrayMessage::RightDown, TrayMessage::RightUp};
        QTest::newRow("Scroll") << u"Scroll"_qs << QPoint() << QList<TrayMessage>{};
    }
    void hostCalls()
    {
        QFETCH(QString, method);
        QFETCH(QPoint, place);
        QFETCH(QList<TrayMessage>, messages);
        Watcher watcher;
        StatusNotifierItem item(2, clockIcon(), QString());
        QSignalSpy spy(&item, &StatusNotifierItem::mouseMessage);
        QCursor::setPos(321, 123);
        const QVariantList arguments = method == u"Scroll"_qs ? QVariantList{120, QStringLiteral("vertical")}
                                                              : QVariantList{place.x(), place.y()};
        const QDBusMessage reply = hostCall(item.serviceName(), QStringLiteral("/StatusNotifierItem"),
                                            QStringLiteral("org.kde.StatusNotifierItem"), method, arguments);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const QPoint expected = place.isNull() ? QCursor::pos() : place;
        QTRY_COMPARE(spy.size(), messages.size());
        QList<TrayMessage> got;
        for (const QList<QVariant> &args : std::as_const(spy)) {
            got << args.at(0).value<TrayMessage>();
            QCOMPARE(args.at(1).toPoint(), expected);
        }
        QCOMPARE(got, messages);
    }

    // The host draws the clock's own items: captions, shown and enabled states, the
    // submenu, the separators the menu would show; choosing one runs the clock's command
    // once the host has its answer, and a change is told to the host.
    void exportedMenu()
    {
        Watcher watcher;
        QMenu menu;
        QAction *settings = menu.addAction(QStringLiteral("ポラベルの設定"));
        menu.addSeparator();
        QAction *timer = menu.addAction(QStringLiteral("タイマー　スタート"));
        QAction *hiddenSeparator = menu.addSeparator();
        menu.addSeparator();
        QMenu *programs = menu.addMenu(QStringLiteral("外部ｱﾌﾟﾘｹｰｼｮﾝ"));
        programs->setSeparatorsCollapsible(false);
        QAction *program = programs->addAction(QStringLiteral("メモ帳"));
        programs->addSeparator();
        QAction *slot = programs->addAction(QStringLiteral("NONE"));
        slot->setVisible(false);
        QAction *quit = menu.addAction(QStringLiteral("Windows の終了(&W)"));
        quit->setEnabled(false);
        menu.addSeparator();
        Q_UNUSED(hiddenSeparator);

        StatusNotifierItem item(3, clockIcon(), QString());
        item.setMenu(&menu);
        QCOMPARE(shown(layoutOf(item)), QStringLiteral("[ポラベルの設定 - タイマー　スタート - -(hidden) "
                                                       "外部ｱﾌﾟﾘｹｰｼｮﾝ[メモ帳 - NONE(hidden)(disabled)] "
                                                       "Windows の終了(_W)(disabled) -(hidden)]"));

        QSignalSpy triggered(settings, &QAction::triggered);
        QSignalSpy notTriggered(quit, &QAction::triggered);
        QSignalSpy programRun(program, &QAction::triggered);
        QCOMPARE(
            menuCall(item, QStringLiteral("Event"),
                     {idAt(item, 0), QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u})
                .type(),
            QDBusMessage::ReplyMessage);
        QTRY_COMPARE(triggered.size(), 1);
        const int programId = layoutOf(item).children.value(5).children.value(0).id;
        DBusMenuEventList group{{programId, QStringLiteral("clicked"), QDBusVariant(0), 0},
                                {idAt(item, 6), QStringLiteral("clicked"), QDBusVariant(0), 0},
                                {idAt(item, 0), QStringLiteral("hovered"), QDBusVariant(0), 0}};
        const QDBusMessage groupReply =
            menuCall(item, QStringLiteral("EventGroup"), {QVariant::fromValue(group)});
        QCOMPARE(groupReply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(programRun.size(), 1);
        QCOMPARE(notTriggered.size(), 0);
        QCOMPARE(triggered.size(), 1);

        // The caption of the timer item follows the countdown.
        QDBusConnection::sessionBus().connect(item.serviceName(), QStringLiteral("/MenuBar"),
                                              QStringLiteral("com.canonical.dbusmenu"),
                                              QStringLiteral("LayoutUpdated"), this, SLOT(layoutUpdated()));
        m_layoutUpdates = 0;
        timer->setText(QStringLiteral("タイマー　ストップ"));
        slot->setVisible(true);
        QTRY_VERIFY(m_layoutUpdates > 0);
        QCOMPARE(
            shown(layoutOf(item)),
            QStringLiteral("[ポラベルの設定 - タイマー　ストップ - -(hidden) 外部ｱﾌﾟﾘｹｰｼｮﾝ[メモ帳 - NONE] "
                           "Windows の終了(_W)(disabled) -(hidden)]"));
        item.setMenu(nullptr);
        QCOMPARE(shown(layoutOf(item)), QString());
    }

    void layoutUpdated() { ++m_layoutUpdates; }

    // Where a host runs, the notification area shows its icons as items of the clock's
    // own, whose picture, tip and menu follow it; otherwise, Qt's tray icons.
    void notificationAreaTakesTheHost()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("ポラベルの設定"));
        {
            QtNotificationArea area;
            QVERIFY(area.add(1, clockIcon(), QStringLiteral("ポラベル")));
            QCOMPARE(area.findChildren<StatusNotifierItem *>().size(), 0);
            QCOMPARE(area.findChildren<QSystemTrayIcon *>().size(), 1);
        }
        Watcher watcher;
        QtNotificationArea area;
        area.setMenu(1, &menu);
        QVERIFY(area.add(1, clockIcon(), QStringLiteral("ポラベル")));
        QCOMPARE(area.findChildren<QSystemTrayIcon *>().size(), 0);
        const StatusNotifierItem *item = area.findChild<StatusNotifierItem *>();
        QVERIFY(item);
        QTRY_COMPARE(watcher.registered(), QStringList{item->serviceName()});
        QVERIFY(area.modify(1, clockIcon(), QStringLiteral("5月3日")));
        QCOMPARE(qdbus_cast<SniToolTip>(itemProperty(*item, QStringLiteral("ToolTip"))).title,
                 QStringLiteral("5月3日"));
        QCOMPARE(shown(layoutOf(*item)), QStringLiteral("[ポラベルの設定]"));
        QVERIFY(!area.add(1, clockIcon(), QString()));

        QSignalSpy spy(&area, &NotificationArea::mouseMessage);
        hostCall(item->serviceName(), QStringLiteral("/StatusNotifierItem"),
                 QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ContextMenu"), {40, 50});
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toUInt(), 1u);
        QCOMPARE(spy.at(1).at(1).value<TrayMessage>(), TrayMessage::RightUp);
        QCOMPARE(spy.at(1).at(2).toPoint(), QPoint(40, 50));

        const QString name = item->serviceName();
        QVERIFY(area.remove(1));
        QVERIFY(!area.remove(1));
        QTRY_VERIFY(!serviceOnBus(name));
    }

private:
    int m_layoutUpdates = 0;
};

int main(int argc, char *argv[])
{
    const PrivateBus bus;
    QApplication app(argc, argv);
    TestStatusNotifierItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_statusnotifieritem.moc"
