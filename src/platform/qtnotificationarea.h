// The notification area of a Linux desktop: a status-notifier host where one runs (the
// clock's own StatusNotifierItem, which hears the place the host gives with a click), and
// otherwise an XEmbed tray through Qt's tray icons. Clicks on an icon come back as the
// button messages that the clock's tray component understands. In an XEmbed tray the
// press and the release are reported as they come, so the menu opens on the release over
// the icon; a status-notifier host reports whole clicks, with the place of its icon, and
// draws the right button's menu itself from the one exported with the item (dbusmenu).
#pragma once

#include "notificationarea.h"

#include <QHash>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>
#include <unordered_map>

namespace ravix {

class StatusNotifierItem;

class QtNotificationArea final : public NotificationArea
{
    Q_OBJECT
public:
    using NotificationArea::NotificationArea;
    ~QtNotificationArea() override;

    // An icon is added even where the desktop has no tray yet: Qt docks a shown icon as
    // soon as a tray appears.
    bool add(quint32 id, const QIcon &icon, const QString &tip) override;
    bool modify(quint32 id, const QIcon &icon, const QString &tip) override;
    bool remove(quint32 id) override;
    // The icon's exported menu holds the same items as `menu`, which is left as it is.
    void setMenu(quint32 id, QMenu *menu) override;
    // In an XEmbed tray Qt shows a balloon of its own beside the icon; beside an icon of a
    // status-notifier host, the desktop's notification service shows it, where one runs.
    bool showMessage(quint32 id, const QString &title, const QString &text) override;
    // A status-notifier host on the session bus, or an XEmbed tray.
    bool present() const override;

    // Until the release, icons are only noted, and each is shown at the release with the
    // picture and the tip it has by then. Showing one asks the session bus for a
    // status-notifier host, or docks in an XEmbed tray, which the clock's first frame need
    // not wait for.
    void hold() { m_held = true; }
    void release();

protected:
    // Sees the buttons on an icon docked in an XEmbed tray, where the icon is a window of
    // the clock's own: the press and the release come apart, and the release counts only
    // over the icon.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Noted
    {
        QIcon icon;
        QString tip;
    };

    void show(quint32 id, const QIcon &icon, const QString &tip);
    void exportMenu(quint32 id);
    void activated(quint32 id, QSystemTrayIcon::ActivationReason reason);

    QHash<quint32, QSystemTrayIcon *> m_icons;
    QHash<quint32, StatusNotifierItem *> m_items; // where a status-notifier host runs
    bool m_held = false;
    QMap<quint32, Noted> m_noted; // while held, in the order of their ids
    QHash<quint32, QPointer<QMenu>> m_menus;
    std::unordered_map<quint32, std::unique_ptr<QMenu>> m_exported; // of the shown icons
};

} // namespace ravix
