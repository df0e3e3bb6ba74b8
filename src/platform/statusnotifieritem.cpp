/*
 * Puts one tray icon on the session bus and turns what a tray host asks of it into the clock's own
 * mouse messages. An item exports itself and a menu object on a connection of its own, takes a bus
 * name and announces that name to the watcher, in that order, so a host that learns the name finds
 * the objects in place. State flows outwards through the adaptor: a setter stores the value, then
 * a signal tells the host to read the property again. Clicks flow inwards from the adaptor's slots
 * to hostAsked(), which queues them for the event loop.
 */
#include "statusnotifieritem.h"

#include "dbusmenuexporter.h"
#include "screenpixels.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

namespace ravix {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");

void registerTypes()
{
    // Qt D-Bus can marshal these structures only once they are registered, so this runs before the
    // adaptor that has them as properties is exported.
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
}

// The host's place in the window system's pixels, as Qt's.
QPoint toLogicalPixels(QPoint device)
{
    // A point for which no scale is found passes through unchanged.
    const std::optional<PixelScale> scale = scaleHolding(device);
    return scale ? toLogical(device, *scale) : device;
}

// A host reports a whole click, while the clock's handlers get a press and a release: LeftUp
// becomes LeftDown, then LeftUp. Other messages pass through alone.
QList<TrayMessage> messagesOf(TrayMessage asked)
{
    switch (asked) {
    case TrayMessage::LeftUp:
        return {TrayMessage::LeftDown, TrayMessage::LeftUp};
    case TrayMessage::RightUp:
        return {TrayMessage::RightDown, TrayMessage::RightUp};
    case TrayMessage::MiddleUp:
        return {TrayMessage::MiddleDown, TrayMessage::MiddleUp};
    default:
        return {asked};
    }
}

} // namespace

SniPixmaps sniPixmapsOf(const QIcon &icon)
{
    SniPixmaps pixmaps;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        // The size comes from the image, not from the loop, since an icon may give another size
        // than the one asked for. At 16 by 16 the buffer takes 1024 bytes.
        SniPixmap pixmap{image.width(), image.height(),
                         QByteArray(qsizetype(image.width()) * image.height() * 4, 0)};
        auto *out = reinterpret_cast<quint32 *>(pixmap.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            // The output pointer runs on across the rows, so the pixels lie packed. A pixel
            // 0x80FF0000 is sent as the bytes 80 FF 00 00 whatever the machine's byte order.
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        pixmaps << pixmap;
    }
    return pixmaps;
}

bool StatusNotifierItem::hostRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because interface() gives a null pointer without one.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks the caller for up to five seconds; an error or a timeout counts as no host.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

StatusNotifierItem::StatusNotifierItem(quint32 id, const QIcon &icon, const QString &tip, QObject *parent)
    : QObject(parent), m_icon(icon), m_tip(tip)
{
    registerTypes();
    setObjectName(QStringLiteral("StatusNotifierItem%1").arg(id));
    // ExportAdaptors publishes the adaptors that are children of the registered object, so this
    // one must exist before registerObject() below. The menu hangs on a separate object to get a
    // path of its own.
    auto *adaptor = new StatusNotifierItemAdaptor(this);
    connect(this, &StatusNotifierItem::iconChanged, adaptor, &StatusNotifierItemAdaptor::NewIcon);
    connect(this, &StatusNotifierItem::tipChanged, adaptor, &StatusNotifierItemAdaptor::NewToolTip);
    auto *menuObject = new QObject(this);
    m_menu = new DBusMenuExporter(menuObject, nullptr);

    const QString pid = QString::number(QCoreApplication::applicationPid());
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(pid).arg(id);
    // Connection names are shared within the process: two living items with the same id would
    // share one connection, and the first to go would close it for both.
    m_connectionName = QStringLiteral("ravix-tray-%1").arg(id);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors);
    bus.registerObject(kMenuPath, menuObject, QDBusConnection::ExportAdaptors);
    bus.registerService(m_serviceName);

    // A host that starts (or starts again) after the clock finds the item when it is
    // registered again.
    auto *watcher =
        new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifierItem::registerWithWatcher);
    registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem()
{
    // The host sees the item's name go and takes its icon away.
    QDBusConnection bus(m_connectionName);
    // Done while the connection is open and before QObject deletes the adaptor and the menu
    // object, which are children of this item.
    bus.unregisterObject(kMenuPath);
    bus.unregisterObject(kItemPath);
    bus.unregisterService(m_serviceName);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    // Nothing waits for the reply. Without a watcher the call has no effect, and serviceRegistered
    // leads here again when one comes.
    QDBusConnection(m_connectionName).asyncCall(call);
}

void StatusNotifierItem::setIcon(const QIcon &icon)
{
    // Copies of one QIcon share their key, so setting the same icon again stays silent; an equal
    // picture built anew counts as a change.
    if (icon.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = icon;
    Q_EMIT iconChanged();
}

void StatusNotifierItem::setTip(const QString &tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    Q_EMIT tipChanged();
}

void StatusNotifierItem::setMenu(QMenu *menu)
{
    // Decides which path the adaptor's menu() gives the host.
    m_hasMenu = menu != nullptr;
    m_menu->setMenu(menu);
}

void StatusNotifierItem::hostAsked(TrayMessage message, QPoint place)
{
    // A host that gives no place leaves the pointer's.
    const QPoint at = place.isNull() ? QCursor::pos() : toLogicalPixels(place);
    // After the answer to the host: a handler may open a menu, which waits for the host
    // no more, or end the clock and with it this item.
    QMetaObject::invokeMethod(
        this,
        [this, message, at] {
            // The handler of the press may delete this item; the release is then dropped.
            const QPointer<StatusNotifierItem> alive(this);
            for (const TrayMessage each : messagesOf(message)) {
                if (alive)
                    Q_EMIT mouseMessage(each, at);
            }
        },
        Qt::QueuedConnection);
}

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem *item)
    : QDBusAbstractAdaptor(item), m_item(item)
{
    // Relaying would match signals by name, and the item's differ from the bus's (iconChanged,
    // NewIcon), so the item's constructor connects them by hand.
    setAutoRelaySignals(false);
}

QString StatusNotifierItemAdaptor::id() const
{
    return QCoreApplication::applicationName();
}

QString StatusNotifierItemAdaptor::title() const
{
    // Where a host lists its items by name (its hidden ones): the program's.
    return QCoreApplication::applicationName();
}

SniPixmaps StatusNotifierItemAdaptor::iconPixmap() const
{
    return sniPixmapsOf(m_item->icon());
}

SniToolTip StatusNotifierItemAdaptor::toolTip() const
{
    // The tip travels as the title; the icon name, pictures and description stay empty.
    return {QString(), {}, m_item->tip(), QString()};
}

QDBusObjectPath StatusNotifierItemAdaptor::menu() const
{
    // Without one the host asks for the clock's own menu with ContextMenu.
    return QDBusObjectPath(m_item->hasMenu() ? kMenuPath : QStringLiteral("/NO_DBUSMENU"));
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    m_item->hostAsked(TrayMessage::RightUp, {x, y});
}

void StatusNotifierItemAdaptor::Activate(int x, int y)
{
    m_item->hostAsked(TrayMessage::LeftUp, {x, y});
}

void StatusNotifierItemAdaptor::SecondaryActivate(int x, int y)
{
    m_item->hostAsked(TrayMessage::MiddleUp, {x, y});
}

void StatusNotifierItemAdaptor::Scroll(int, const QString &)
{
    // The clock's icon does nothing on the wheel.
}

void StatusNotifierItemAdaptor::ProvideXdgActivationToken(const QString &)
{
    // The clock's windows do not ask to be activated.
}

} // namespace ravix
