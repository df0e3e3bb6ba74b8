#include "icontray.h"

#include "cp932.h"
#include "menuplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ravix {

namespace {

quint32 s_iconTrayCount = 0;

const QString kRegistrationError = QStringLiteral("Registration Error");

} // namespace

TIconTray::TIconTray(NotificationArea &area, QObject *owner)
    : QObject(owner), m_area(area), m_iconId(++s_iconTrayCount)
{
    connect(&m_area, &NotificationArea::mouseMessage, this, &TIconTray::onMouseMessage);
}

TIconTray::~TIconTray()
{
    // Nobody can be told of a refusal any more; the icon goes with its component anyway.
    if (m_registered)
        (void)m_area.remove(m_iconId);
}

quint32 TIconTray::IconTrayCount()
{
    return s_iconTrayCount;
}

void TIconTray::setIcon(const QIcon &icon)
{
    m_icon = icon;
    refresh();
}

void TIconTray::setRBtnPopupMenu(QMenu *menu)
{
    m_rightMenu = menu;
    m_area.setMenu(m_iconId, menu);
}

void TIconTray::setHint(const QString &hint)
{
    // A text longer than the tip compares unequal with its stored beginning, so setting
    // it again refreshes the icon again.
    if (hint == m_hint)
        return;
    m_hint = truncateToCp932Bytes(hint, kMaxHintBytes);
    refresh();
}

void TIconTray::setShowHint(bool show)
{
    if (show == m_showHint)
        return;
    m_showHint = show;
    refresh();
}

bool TIconTray::showMessage(const QString &title, const QString &text)
{
    return m_registered && m_area.showMessage(m_iconId, title, text);
}

void TIconTray::refresh()
{
    // A refusal has been reported through registrationError.
    (void)UpdateIcon(true);
}

bool TIconTray::UpdateIcon(bool show)
{
    const bool shown = show && !m_icon.isNull();
    bool ok = true;
    if (shown) {
        const QString tip = m_showHint ? m_hint : QString();
        ok = m_registered ? m_area.modify(m_iconId, m_icon, tip) : m_area.add(m_iconId, m_icon, tip);
    } else if (m_registered) {
        ok = m_area.remove(m_iconId);
    }
    if (!ok) {
        Q_EMIT registrationError(kRegistrationError);
        return false;
    }
    m_registered = shown;
    return true;
}

void TIconTray::loaded()
{
    if (m_hideMainForm) {
        if (auto *window = qobject_cast<QWidget *>(parent()))
            window->hide();
    }
    refresh();
}

void TIconTray::onMouseMessage(quint32 id, TrayMessage message, QPoint pos)
{
    if (id != m_iconId)
        return;
    TrayShift shift{QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons(), false};
    TrayShift doubled = shift;
    doubled.doubleClick = true;
    // A handler may close the clock and with it this component: stop as soon as it is gone.
    const QPointer<TIconTray> alive(this);
    switch (message) {
    case TrayMessage::MouseMove:
        Q_EMIT OnMouseMove(shift, pos);
        break;
    case TrayMessage::LeftDown:
        Q_EMIT OnMouseDown(Qt::LeftButton, shift, pos);
        break;
    case TrayMessage::LeftUp:
        Q_EMIT OnClick();
        if (alive)
            Q_EMIT OnMouseUp(Qt::LeftButton, shift, pos);
        if (alive)
            popUp(m_leftMenu, pos);
        break;
    case TrayMessage::LeftDouble:
        Q_EMIT OnDblClick();
        if (alive)
            Q_EMIT OnMouseDown(Qt::LeftButton, doubled, pos);
        break;
    case TrayMessage::RightDown:
        Q_EMIT OnMouseDown(Qt::RightButton, shift, pos);
        break;
    case TrayMessage::RightUp:
        Q_EMIT OnMouseUp(Qt::RightButton, shift, pos);
        if (alive)
            popUp(m_rightMenu, pos);
        break;
    case TrayMessage::RightDouble:
        Q_EMIT OnMouseDown(Qt::RightButton, doubled, pos);
        break;
    case TrayMessage::MiddleDown:
        Q_EMIT OnMouseDown(Qt::MiddleButton, shift, pos);
        break;
    case TrayMessage::MiddleUp:
        Q_EMIT OnMouseUp(Qt::MiddleButton, shift, pos);
        break;
    case TrayMessage::MiddleDouble:
        Q_EMIT OnMouseDown(Qt::MiddleButton, doubled, pos);
        break;
    default:
        break;
    }
}

void TIconTray::popUp(QMenu *menu, QPoint pos)
{
    if (!menu)
        return;
    // A drag of the clock in progress would keep the mouse; the menu needs it.
    if (auto *window = qobject_cast<QWidget *>(parent())) {
        if (QWidget::mouseGrabber() == window)
            window->releaseMouse();
    }
    // A corner at the place that the click came from (the tray host's icon, or the
    // pointer), inside the work area of its monitor.
    const QScreen *screen = QGuiApplication::screenAt(pos);
    menu->popup(screen ? menuCornerAt(pos, menu->sizeHint(), screen->availableGeometry()) : pos);
}

} // namespace ravix
