/*
 * Makes the controls of the settings pages and ties them to their settings. The make functions
 * build a widget under its parent, which then owns it; the bind functions connect a control to a
 * field of the working copy, and the load functions set it from the live settings. Loading can
 * raise the handlers that binding connected, so a caller must fill the working copy after the
 * controls are loaded. Bound controls keep a reference to the working copy, which has to outlive
 * them.
 */
#include "pagecontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace ravix {

namespace {

// For controls sized to their caption. The text must be set before the call: the size hint is read
// once here, and a later caption does not resize the widget.
template<typename T> T *placed(T *widget, const char *name, QPoint at)
{
    // With a null name the object name stays empty, and the caller can set one it has put together
    // itself.
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    widget->move(at);
    widget->resize(widget->sizeHint());
    return widget;
}

// Watches one widget's focus. It is a child of that widget and is deleted with it, so the pointer
// it keeps stays valid for as long as the filter runs.
class LeaveWatch final : public QObject
{
public:
    LeaveWatch(QWidget *watched, std::function<void()> left)
        : QObject(watched), m_watched(watched), m_left(std::move(left))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Left when another control of the window has the focus now. Focus that goes to
        // another window or to a pop-up (a menu, a completion list) comes back here, and
        // the control stays its window's focus; whatever pop-up was open before, or is
        // still counted as open, the reason of the change does not decide.
        if (event->type() == QEvent::FocusOut && m_watched->window()->focusWidget() != m_watched)
            m_left();
        // The event goes on to the widget, which still does its own work on losing the focus.
        return false;
    }

private:
    QWidget *m_watched;
    std::function<void()> m_left;
};

} // namespace

QLineEdit *makeEdit(QWidget *parent, const char *name, const QRect &place, const QString &accessibleName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    edit->setAccessibleName(accessibleName);
    return edit;
}

void onLeave(QWidget *widget, std::function<void()> left)
{
    // The widget owns the watch, so nothing is kept here. A second call for the same widget adds a
    // second watch, and both would run.
    new LeaveWatch(widget, std::move(left));
}

QRadioButton *makeRadio(QWidget *parent, const char *name, const QString &caption, QPoint at,
                        QButtonGroup *group)
{
    QRadioButton *button = placed(new QRadioButton(caption, parent), name, at);
    group->addButton(button);
    return button;
}

QButtonGroup *makeOptionGroup(QObject *owner, const char *name)
{
    auto *group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption, QPoint at)
{
    return placed(new QCheckBox(caption, parent), name, at);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QPoint at)
{
    auto *label = new QLabel(text, parent);
    // Set before the label is sized, and it keeps a text with tag-like characters from being read
    // as markup.
    label->setTextFormat(Qt::PlainText);
    return placed(label, name, at);
}

QLabel *makeStaticText(QWidget *parent, const char *name, const QString &text, const QRect &place,
                       bool centred)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(place);
    return label;
}

QGroupBox *makeGroup(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(place);
    return group;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

QFrame *makePanel(QWidget *parent, const char *name, const QRect &place)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(place);
    return panel;
}

QSlider *makeTrackBar(QWidget *parent, const char *name, const QRect &place, int minimum, int maximum,
                      int tickInterval, int position, const QString &accessibleName)
{
    auto *bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    // The range comes before the value: a new slider ends at 99, so a start of 250 would otherwise
    // be cut to 99.
    bar->setRange(minimum, maximum);
    bar->setTickInterval(tickInterval);
    bar->setTickPosition(QSlider::TicksBelow);
    // Page Up, Page Down and a click beside the handle move by one tick mark, 10 on a bar with
    // marks every 10.
    bar->setPageStep(tickInterval);
    bar->setValue(position);
    bar->setGeometry(place);
    bar->setAccessibleName(accessibleName);
    return bar;
}

void askColour(QColorDialog *dialog, const QColor &start, QObject *context,
               std::function<void(const QColor &)> picked)
{
    dialog->setCurrentColor(start);
    // The dialog tells the colour before it tells that it has finished.
    const QMetaObject::Connection colour =
        QObject::connect(dialog, &QColorDialog::colorSelected, context, std::move(picked));
    // The colour connection lasts for one showing, also after a cancel, when no colour is told.
    // Without this the next page to use the shared dialog would send its colour to the earlier
    // page's handler too. This connection ends itself after its first call.
    QObject::connect(
        dialog, &QDialog::finished, context, [colour] { QObject::disconnect(colour); },
        Qt::SingleShotConnection);
    dialog->open();
}

void showOnBar(QSlider *bar, qint32 value)
{
    // The control may show a limited value, and its handler must not store that in place of the
    // real one.
    const QSignalBlocker quiet(bar);
    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

void setRadio(QRadioButton *button, bool selected)
{
    if (selected) {
        // The group unselects the button chosen before, so a caller need not do it first.
        button->setChecked(true);
        return;
    }
    // A button that is not selected has nothing to give up, so its group is left alone.
    if (!button->isChecked())
        return;
    // An exclusive group does not let its selected button go otherwise.
    const QSignalBlocker quiet(button);
    QButtonGroup *group = button->group();
    if (group)
        group->setExclusive(false);
    // Works only while the group is not exclusive. The rule is restored right after, so later
    // clicks exclude each other again.
    button->setChecked(false);
    if (group)
        group->setExclusive(true);
}

void setCheckByValue(QCheckBox *box, qint32 value)
{
    if (value == 0 || value == 1)
        box->setChecked(value == 1);
}

void bindOption(QRadioButton *button, const BoundSetting &setting, PendingSettings &pending)
{
    QObject::connect(button, &QRadioButton::toggled, button, [&pending, setting](bool on) {
        // A change of choice toggles two buttons, the old one off and the new one on. Only the new
        // one writes, so the order of the two signals does not matter.
        if (on)
            pending.*setting.pending = setting.value;
    });
}

void bindCheck(QCheckBox *box, const BoundSetting &setting, PendingSettings &pending)
{
    QObject::connect(box, &QCheckBox::toggled, box, [&pending, setting](bool ticked) {
        // A check box has no partner button to write the other value, so unticking must store the
        // 0 itself.
        pending.*setting.pending = ticked ? setting.value : 0;
    });
}

void loadOption(QRadioButton *button, const BoundSetting &setting, const ClockSettings &live)
{
    // Called for each button of a group in turn; the one whose value matches takes the selection
    // over.
    if (live.*setting.live == setting.value)
        setRadio(button, true);
}

void loadCheck(QCheckBox *box, const BoundSetting &setting, const ClockSettings &live)
{
    setCheckByValue(box, live.*setting.live);
}

} // namespace ravix
