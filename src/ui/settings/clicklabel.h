// A static text or panel that answers the mouse: a click, a double-click. Disabled, it
// answers nothing, as a disabled control receives no mouse events.
#pragma once

#include <QLabel>

namespace ravix {

class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace ravix
