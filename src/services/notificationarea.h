// The desktop's notification area as the tray icon component sees it: icons identified
// by a number, each with a picture and a tip, and the mouse activity on them reported as
// the classic button messages with the pointer position in screen coordinates.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QIcon;
class QMenu;

namespace ravix {

// The mouse messages on an icon, by their classic numbers.
enum class TrayMessage : int
{
    MouseMove = 512,
    LeftDown = 513,
    LeftUp = 514,
    LeftDouble = 515,
    RightDown = 516,
    RightUp = 517,
    RightDouble = 518,
    MiddleDown = 519,
    MiddleUp = 520,
    MiddleDouble = 521,
};

class NotificationArea : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool add(quint32 id, const QIcon &icon, const QString &tip) = 0;
    virtual bool modify(quint32 id, const QIcon &icon, const QString &tip) = 0;
    virtual bool remove(quint32 id) = 0;
    // The menu of the icon's right button, for a tray host that draws an icon's menu
    // itself (a status-notifier host) and reports no right click to the clock. Where the
    // tray reports the buttons, the clock opens its menu on the message as before. May
    // come before or after the icon is added; nullptr takes the menu away.
    virtual void setMenu(quint32 id, QMenu *menu) = 0;
    // Shows a message beside the icon that goes by itself (a balloon, or the desktop's
    // notification), a warning of `title` and `text`. False where the area cannot show
    // one for the icon now (no tray, the icon not shown yet, nobody to show notifications).
    virtual bool showMessage(quint32 id, const QString &title, const QString &text) = 0;
    // Whether the desktop has a notification area to show an icon in now, asked at each
    // call: where it has none, the icon and its menu are no way back to the clock.
    virtual bool present() const = 0;

Q_SIGNALS:
    void mouseMessage(quint32 id, ravix::TrayMessage message, QPoint screenPos);
};

} // namespace ravix
