// One icon of the clock as a StatusNotifierItem (the freedesktop/KDE tray protocol over
// D-Bus), for the desktops whose tray is a status-notifier host: the host draws the
// picture and the tip, draws the right button's menu from the one exported with the item
// (dbusmenu), and asks the clock itself for the menu with ContextMenu(x, y), or tells a
// click with Activate(x, y), giving the place of its icon. Under Wayland that place is the
// only one known: the X pointer there is stale. Each item has a connection to the session
// bus of its own, named after the process and the icon, and registers with the host's
// watcher, again whenever a watcher comes.
#pragma once

#include "dbusstructure.h"
#include "notificationarea.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QMenu;

namespace ravix {

class DBusMenuExporter;

// A picture of the icon, (iiay): ARGB32 pixels in network byte order.
struct SniPixmap
{
    int width = 0;
    int height = 0;
    QByteArray pixels;
    static auto fields(auto &pixmap) { return std::tie(pixmap.width, pixmap.height, pixmap.pixels); }
};
using SniPixmaps = QList<SniPixmap>;

// The tip, (sa(iiay)ss).
struct SniToolTip
{
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString description;
    static auto fields(auto &tip) { return std::tie(tip.iconName, tip.pixmaps, tip.title, tip.description); }
};

// The icon's pictures at the sizes panels draw.
SniPixmaps sniPixmapsOf(const QIcon &icon);

class StatusNotifierItem final : public QObject
{
    Q_OBJECT
public:
    // Whether a status-notifier host runs on the session bus (a watcher with a host).
    static bool hostRunning();

    StatusNotifierItem(quint32 id, const QIcon &icon, const QString &tip, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    void setIcon(const QIcon &icon);
    void setTip(const QString &tip);
    // The menu the host draws; nullptr exports none.
    void setMenu(QMenu *menu);
    bool hasMenu() const { return m_hasMenu; }

    // The item's name on the session bus.
    QString serviceName() const { return m_serviceName; }

    // What the host asked, on the user's behalf, at this place of the screen (in the
    // window system's pixels; (0, 0) when the host gave none).
    void hostAsked(ravix::TrayMessage message, QPoint place);

    QIcon icon() const { return m_icon; }
    QString tip() const { return m_tip; }

Q_SIGNALS:
    // A button on the icon, with the place to open a menu at, in Qt's pixels.
    void mouseMessage(ravix::TrayMessage message, QPoint screenPos);
    void iconChanged();
    void tipChanged();

private:
    void registerWithWatcher();

    QString m_connectionName;
    QString m_serviceName;
    QIcon m_icon;
    QString m_tip;
    DBusMenuExporter *m_menu = nullptr;
    bool m_hasMenu = false;
};

// The item's interface on the bus (org.kde.StatusNotifierItem).
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QString IconName READ none)
    Q_PROPERTY(QList<ravix::SniPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(QList<ravix::SniPixmap> OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(QList<ravix::SniPixmap> AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(ravix::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem *item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString none() const { return {}; }
    SniPixmaps iconPixmap() const;
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

public Q_SLOTS:
    void ContextMenu(int x, int y);
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void Scroll(int delta, const QString &orientation);
    void ProvideXdgActivationToken(const QString &token);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItem *m_item;
};

} // namespace ravix

Q_DECLARE_METATYPE(ravix::SniPixmap)
Q_DECLARE_METATYPE(ravix::SniToolTip)
