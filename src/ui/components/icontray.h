// The clock's icon in the desktop's notification area: keeps the icon and its tip in
// step with the Icon, Hint and ShowHint properties, and turns mouse activity on the
// icon into click, double-click and button events and into the clock's pop-up menu.
#pragma once

#include "notificationarea.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

namespace ravix {

// The keys and buttons held when a mouse message on the icon was handled, plus whether
// the message was a double click.
struct TrayShift
{
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
    bool doubleClick = false;
    bool operator==(const TrayShift &) const = default;
};

class TIconTray : public QObject
{
    Q_OBJECT
public:
    // The tip the notification area takes is at most this many CP932 bytes.
    static constexpr qsizetype kMaxHintBytes = 63;

    TIconTray(NotificationArea &area, QObject *owner);
    ~TIconTray() override;

    // How many tray icons this process has made; each one's IconId is the count after it.
    static quint32 IconTrayCount();
    quint32 IconId() const { return m_iconId; }

    QIcon Icon() const { return m_icon; }
    void setIcon(const QIcon &icon);

    bool HideMainForm() const { return m_hideMainForm; }
    void setHideMainForm(bool hide) { m_hideMainForm = hide; }

    QString Hint() const { return m_hint; }
    void setHint(const QString &hint);

    QMenu *RBtnPopupMenu() const { return m_rightMenu; }
    // Also handed to the notification area, for a tray host that draws the right
    // button's menu itself.
    void setRBtnPopupMenu(QMenu *menu);
    QMenu *LBtnPopupMenu() const { return m_leftMenu; }
    void setLBtnPopupMenu(QMenu *menu) { m_leftMenu = menu; }

    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool show);

    // Whether the icon is in the notification area now.
    bool Registered() const { return m_registered; }

    // Shows or refreshes the icon (show), or removes it. An empty Icon is removed. False
    // when the notification area refused; registrationError has then been sent.
    [[nodiscard]] bool UpdateIcon(bool show);

    // The owner has set all its properties: hide the owner window when HideMainForm asks
    // for it, and show the icon.
    void loaded();

    // A message beside the icon that goes by itself. False where none can be shown: the
    // icon is not in the notification area, or the area shows no messages.
    [[nodiscard]] bool showMessage(const QString &title, const QString &text);

Q_SIGNALS:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, ravix::TrayShift shift, QPoint pos);
    void OnMouseMove(ravix::TrayShift shift, QPoint pos);
    void OnMouseUp(Qt::MouseButton button, ravix::TrayShift shift, QPoint pos);
    // The notification area refused an add, modify or remove ("Registration Error").
    void registrationError(const QString &message);

private:
    enum class Press
    {
        Down,
        Up,
        Double // the second press of a double click
    };
    // What a button's message is, and the menu its release opens, if any.
    struct ButtonMessage
    {
        TrayMessage message;
        Qt::MouseButton button;
        Press press;
        QPointer<QMenu> TIconTray::*menu;
    };
    static const ButtonMessage kButtonMessages[];

    void onMouseMessage(quint32 id, TrayMessage message, QPoint pos);
    void buttonMessage(const ButtonMessage &row, TrayShift shift, QPoint pos);
    void popUp(QMenu *menu, QPoint pos);
    void refresh();

    NotificationArea &m_area;
    const quint32 m_iconId;
    QIcon m_icon;
    QString m_hint;
    QPointer<QMenu> m_rightMenu;
    QPointer<QMenu> m_leftMenu;
    bool m_hideMainForm = false;
    bool m_showHint = true;
    bool m_registered = false;
};

} // namespace ravix

Q_DECLARE_METATYPE(ravix::TrayShift)
