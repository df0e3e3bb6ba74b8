#include "qtnotificationarea.h"

#include "statusnotifieritem.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

namespace ravix {

namespace {

// How long a message stays beside the icon.
constexpr int kMessageMs = 15000;

// Qt reports whole clicks; the tray component expects the press and the release.
QList<TrayMessage> messagesOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return {TrayMessage::LeftDown, TrayMessage::LeftUp};
    case QSystemTrayIcon::DoubleClick:
        return {TrayMessage::LeftDouble};
    case QSystemTrayIcon::Context:
        return {TrayMessage::RightDown, TrayMessage::RightUp};
    case QSystemTrayIcon::MiddleClick:
        return {TrayMessage::MiddleDown, TrayMessage::MiddleUp};
    case QSystemTrayIcon::Unknown:
        break;
    }
    return {};
}

// Qt's window for an icon docked in an XEmbed tray.
bool isDockedIconWindow(const QObject *object)
{
    return object->isWidgetType() && qstrcmp(object->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

std::optional<TrayMessage> buttonMessage(Qt::MouseButton button, bool down)
{
    switch (button) {
    case Qt::LeftButton:
        return down ? TrayMessage::LeftDown : TrayMessage::LeftUp;
    case Qt::RightButton:
        return down ? TrayMessage::RightDown : TrayMessage::RightUp;
    case Qt::MiddleButton:
        return down ? TrayMessage::MiddleDown : TrayMessage::MiddleUp;
    default:
        return std::nullopt;
    }
}

// A menu of the same items as `source`. Qt takes a tray icon's context menu over for
// good (it gives it a platform menu of its own to export); the copy keeps that away from
// the clock's own menu, and its items are the clock's, so whatever changes them changes
// both.
std::unique_ptr<QMenu> copyOf(const QMenu *source)
{
    auto menu = std::make_unique<QMenu>(source->title());
    menu->setSeparatorsCollapsible(source->separatorsCollapsible());
    for (QAction *action : source->actions()) {
        const QMenu *sub = action->menu();
        if (!sub) {
            menu->addAction(action);
            continue;
        }
        QMenu *subCopy = copyOf(sub).release();
        subCopy->setParent(menu.get(), subCopy->windowFlags());
        QAction *entry = menu->addMenu(subCopy);
        const auto follow = [entry, action] {
            entry->setText(action->text());
            entry->setVisible(action->isVisible());
            entry->setEnabled(action->isEnabled());
        };
        follow();
        QObject::connect(action, &QAction::changed, entry, follow);
    }
    return menu;
}

} // namespace

QtNotificationArea::~QtNotificationArea()
{
    qDeleteAll(m_items);
    m_items.clear();
    // The icons refer to their exported menus until they go.
    qDeleteAll(m_icons);
    m_icons.clear();
    m_exported.clear();
}

bool QtNotificationArea::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    // Qt's window does not tell which icon it shows; the clock has one.
    if ((!press && !release) || m_icons.size() != 1 || !isDockedIconWindow(watched))
        return NotificationArea::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const std::optional<TrayMessage> message = buttonMessage(mouse->button(), press);
    if (!message)
        return NotificationArea::eventFilter(watched, event);
    // Qt would report the whole click at the press; the press is told here instead, and
    // the release only where it ends over the icon.
    const auto *icon = static_cast<QWidget *>(watched);
    if (press || icon->rect().contains(mouse->position().toPoint()))
        Q_EMIT mouseMessage(m_icons.begin().key(), *message, mouse->globalPosition().toPoint());
    return true;
}

bool QtNotificationArea::present() const
{
    return StatusNotifierItem::hostRunning() || QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtNotificationArea::add(quint32 id, const QIcon &icon, const QString &tip)
{
    if (m_icons.contains(id) || m_items.contains(id) || m_noted.contains(id) || icon.isNull())
        return false;
    if (m_held)
        m_noted.insert(id, {icon, tip});
    else
        show(id, icon, tip);
    return true;
}

void QtNotificationArea::show(quint32 id, const QIcon &icon, const QString &tip)
{
    if (StatusNotifierItem::hostRunning()) {
        auto *item = new StatusNotifierItem(id, icon, tip, this);
        item->setMenu(m_menus.value(id));
        connect(item, &StatusNotifierItem::mouseMessage, this,
                [this, id](TrayMessage message, QPoint pos) { Q_EMIT mouseMessage(id, message, pos); });
        m_items.insert(id, item);
        return;
    }
    auto *trayIcon = new QSystemTrayIcon(icon, this);
    trayIcon->setToolTip(tip);
    // In an XEmbed tray the context menu is never Qt's to open: the event filter takes
    // the buttons first, and the tray component opens the clock's menu on the release.
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this, id](QSystemTrayIcon::ActivationReason reason) { activated(id, reason); });
    m_icons.insert(id, trayIcon);
    exportMenu(id);
    // The icon's window may come only later, when a tray appears.
    QCoreApplication::instance()->installEventFilter(this);
    trayIcon->show();
}

void QtNotificationArea::release()
{
    m_held = false;
    const QMap<quint32, Noted> noted = std::exchange(m_noted, {});
    for (auto it = noted.begin(); it != noted.end(); ++it)
        show(it.key(), it->icon, it->tip);
}

bool QtNotificationArea::modify(quint32 id, const QIcon &icon, const QString &tip)
{
    if (icon.isNull())
        return false;
    if (const auto noted = m_noted.find(id); noted != m_noted.end()) {
        *noted = {icon, tip};
        return true;
    }
    if (StatusNotifierItem *item = m_items.value(id)) {
        item->setIcon(icon);
        item->setTip(tip);
        return true;
    }
    QSystemTrayIcon *trayIcon = m_icons.value(id);
    if (!trayIcon)
        return false;
    // The tip follows the date hint, so most calls change nothing; a tray host redraws
    // on every change it is sent.
    if (trayIcon->icon().cacheKey() != icon.cacheKey())
        trayIcon->setIcon(icon);
    if (trayIcon->toolTip() != tip)
        trayIcon->setToolTip(tip);
    return true;
}

bool QtNotificationArea::remove(quint32 id)
{
    if (m_noted.remove(id))
        return true;
    if (StatusNotifierItem *item = m_items.take(id)) {
        // The click that led here may still be on its way out of the item.
        item->deleteLater();
        return true;
    }
    QSystemTrayIcon *trayIcon = m_icons.take(id);
    if (!trayIcon)
        return false;
    trayIcon->hide();
    // The icon, or an item of its exported menu, may be the sender of the click that led
    // here.
    trayIcon->deleteLater();
    if (const auto exported = m_exported.find(id); exported != m_exported.end()) {
        QMenu *menu = exported->second.release();
        m_exported.erase(exported);
        // Gone with the icon, which refers to it until then.
        connect(trayIcon, &QObject::destroyed, trayIcon, [menu] { delete menu; });
    }
    return true;
}

void QtNotificationArea::setMenu(quint32 id, QMenu *menu)
{
    m_menus.insert(id, menu);
    if (StatusNotifierItem *item = m_items.value(id))
        item->setMenu(menu);
    if (m_icons.contains(id))
        exportMenu(id);
}

namespace {

bool busNameThere(const QString &name)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    if (bus->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = bus->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(name);
}

} // namespace

bool QtNotificationArea::showMessage(quint32 id, const QString &title, const QString &text)
{
    if (m_items.contains(id)) {
        // A status-notifier host shows no messages of its own: the desktop's notification
        // service (org.freedesktop.Notifications) does, where one runs.
        const QString service = QStringLiteral("org.freedesktop.Notifications");
        if (!busNameThere(service))
            return false;
        QDBusMessage notify = QDBusMessage::createMethodCall(
            service, QStringLiteral("/org/freedesktop/Notifications"), service, QStringLiteral("Notify"));
        notify << QCoreApplication::applicationName() << 0u << QStringLiteral("io.github.morvane.ravix")
               << title << text << QStringList() << QVariantMap() << kMessageMs;
        QDBusConnection::sessionBus().asyncCall(notify);
        return true;
    }
    // An XEmbed tray: Qt's balloon beside the icon.
    QSystemTrayIcon *trayIcon = m_icons.value(id);
    if (!trayIcon || !QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return false;
    trayIcon->showMessage(title, text, QSystemTrayIcon::Warning, kMessageMs);
    return true;
}

void QtNotificationArea::exportMenu(quint32 id)
{
    QSystemTrayIcon *trayIcon = m_icons.value(id);
    const QMenu *menu = m_menus.value(id);
    std::unique_ptr<QMenu> copy = menu ? copyOf(menu) : nullptr;
    trayIcon->setContextMenu(copy.get());
    // The old copy goes only now that the icon no longer refers to it.
    m_exported[id] = std::move(copy);
}

void QtNotificationArea::activated(quint32 id, QSystemTrayIcon::ActivationReason reason)
{
    const QPoint pos = QCursor::pos();
    const QPointer<QtNotificationArea> alive(this);
    for (const TrayMessage message : messagesOf(reason)) {
        if (alive)
            Q_EMIT mouseMessage(id, message, pos);
    }
}

} // namespace ravix
