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

// Each button's messages: a press, a release, the second press of a double click. The
// left and right buttons' releases open their menus.
const TIconTray::ButtonMessage TIconTray::kButtonMessages[] = {
    {TrayMessage::LeftDown, Qt::LeftButton, Press::Down, nullptr},
    {TrayMessage::LeftUp, Qt::LeftButton, Press::Up, &TIconTray::m_leftMenu},
    {TrayMessage::LeftDouble, Qt::LeftButton, Press::Double, nullptr},
    {TrayMessage::RightDown, Qt::RightButton, Press::Down, nullptr},
    {TrayMessage::RightUp, Qt::RightButton, Press::Up, &TIconTray::m_rightMenu},
    {TrayMessage::RightDouble, Qt::RightButton, Press::Double, nullptr},
    {TrayMessage::MiddleDown, Qt::MiddleButton, Press::Down, nullptr},
    {TrayMessage::MiddleUp, Qt::MiddleButton, Press::Up, nullptr},
    {TrayMessage::MiddleDouble, Qt::MiddleButton, Press::Double, nullptr},
};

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
    const TrayShift shift{QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons(), false};
    if (message == TrayMessage::MouseMove) {
        Q_EMIT OnMouseMove(shift, pos);
        return;
    }
    for (const ButtonMessage &row : kButtonMessages)
        if (row.message == message)
            buttonMessage(row, shift, pos);
}

void TIconTray::buttonMessage(const ButtonMessage &row, TrayShift shift, QPoint pos)
{
    // A handler may close the clock and with it this component: stop as soon as it is gone.
    const QPointer<TIconTray> alive(this);
    const bool left = row.button == Qt::LeftButton;
    switch (row.press) {
    case Press::Down:
        Q_EMIT OnMouseDown(row.button, shift, pos);
        break;
    case Press::Up:
        // The left button's click comes before its release.
        if (left)
            Q_EMIT OnClick();
        if (alive)
            Q_EMIT OnMouseUp(row.button, shift, pos);
        if (alive && row.menu)
            popUp(this->*row.menu, pos);
        break;
    case Press::Double:
        // The left button's double click comes before its second press.
        if (left)
            Q_EMIT OnDblClick();
        shift.doubleClick = true;
        if (alive)
            Q_EMIT OnMouseDown(row.button, shift, pos);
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
