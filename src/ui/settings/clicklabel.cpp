/*
 * Turns left-button mouse events on a label into signals. A release counts as a click only inside
 * the label, so dragging off it cancels. A double-click gives clicked(), doubleClicked() and
 * clicked() again, as Qt also sends both releases.
 */
#include "clicklabel.h"

#include <QMouseEvent>

namespace ravix {

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace ravix
