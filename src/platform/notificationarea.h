// The desktop's notification area as the tray icon component sees it: icons identified
// by a number, each with a picture and a tip, and the mouse activity on them reported as
// the classic button message numbers (512 move, 513/514 left down/up, 515 left double
// click, 516/517 right down/up, 518 right double click, 519/520 middle down/up, 521
// middle double click) with the pointer position in screen coordinates.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

namespace ravix {

class NotificationArea : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool add(quint32 id, const QIcon &icon, const QString &tip) = 0;
    virtual bool modify(quint32 id, const QIcon &icon, const QString &tip) = 0;
    virtual bool remove(quint32 id) = 0;

Q_SIGNALS:
    void mouseMessage(quint32 id, int message, QPoint screenPos);
};

} // namespace ravix
