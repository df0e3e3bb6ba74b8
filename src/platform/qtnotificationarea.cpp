#include "qtnotificationarea.h"

#include <QCursor>
#include <QPointer>

namespace ravix {

namespace {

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

} // namespace

bool QtNotificationArea::add(quint32 id, const QIcon &icon, const QString &tip)
{
    if (m_icons.contains(id) || icon.isNull())
        return false;
    auto *trayIcon = new QSystemTrayIcon(icon, this);
    trayIcon->setToolTip(tip);
    // No context menu of Qt's own: the tray component opens the clock's menu itself on
    // the button messages.
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this, id](QSystemTrayIcon::ActivationReason reason) { activated(id, reason); });
    m_icons.insert(id, trayIcon);
    trayIcon->show();
    return true;
}

bool QtNotificationArea::modify(quint32 id, const QIcon &icon, const QString &tip)
{
    QSystemTrayIcon *trayIcon = m_icons.value(id);
    if (!trayIcon || icon.isNull())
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
    QSystemTrayIcon *trayIcon = m_icons.take(id);
    if (!trayIcon)
        return false;
    trayIcon->hide();
    // The icon may be the sender of the click that led here.
    trayIcon->deleteLater();
    return true;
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
