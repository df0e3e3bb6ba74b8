// The settings pages' controls, made in one way: named, placed, and sized to their
// captions in the dialog's fonts, so that no caption is cut off. A control without a
// caption of its own (a track bar, an edit, a preview) takes the name of the label beside
// it as its accessible name. An option button or a check box that stands for a setting is
// bound to it in one way too: it shows the live value at each activation of the dialog and
// writes the working copy when the user changes it.
#pragma once

#include "settings.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QColor;
class QColorDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace ravix {

// An option button of `group`: the buttons of one group exclude each other, whatever
// widgets hold them (Qt's own exclusion by parent would also take in the option buttons
// of a group box inside the parent).
QRadioButton *makeRadio(QWidget *parent, const char *name, const QString &caption, QPoint at,
                        QButtonGroup *group);
QButtonGroup *makeOptionGroup(QObject *owner, const char *name);
QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption, QPoint at);
// A plain label; `name` may be null for a caption that nothing refers to.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QPoint at);
// A static text with a sunken border in a fixed place, its text centred or not.
QLabel *makeStaticText(QWidget *parent, const char *name, const QString &text, const QRect &place,
                       bool centred);
QGroupBox *makeGroup(QWidget *parent, const char *name, const QString &caption, const QRect &place);
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &place);
// A framed panel.
QFrame *makePanel(QWidget *parent, const char *name, const QRect &place);
// A horizontal track bar with tick marks under it.
QSlider *makeTrackBar(QWidget *parent, const char *name, const QRect &place, int minimum, int maximum,
                      int tickInterval, int position, const QString &accessibleName);

// A one-line edit without length limit; `accessibleName` names it after its label.
QLineEdit *makeEdit(QWidget *parent, const char *name, const QRect &place, const QString &accessibleName);
// Runs `left` when the focus leaves `widget` for another control of its window (a click
// on a button or another edit, Tab), before the other control handles the click; not
// when another window takes the focus.
void onLeave(QWidget *widget, std::function<void()> left);

// Opens the dialog's one colour dialog at `start`; a colour that the user confirms goes to
// `picked`, and nothing goes anywhere when the user cancels. The pages share the colour
// dialog: only the page that opened it hears of the colour.
void askColour(QColorDialog *dialog, const QColor &start, QObject *context,
               std::function<void(const QColor &)> picked);

// The setting that an option button or a check box stands for: its live field, its field
// in the working copy, and the value the control stands for (a check box: 1 ticked, 0 not).
struct BoundSetting
{
    qint32 ClockSettings::*live;
    qint32 PendingSettings::*pending;
    qint32 value = 1;
};

// An option button or a check box that stands for a setting, as a page lists them: its
// name and caption, which of the page's holders (a panel, a group box) it stands in, its
// place there, and the setting.
template<typename Holder> struct BoundControlRow
{
    const char *name;
    const char16_t *caption;
    Holder holder;
    QPoint at;
    BoundSetting setting;
};

// The option button, once chosen, writes its value into the working copy.
void bindOption(QRadioButton *button, const BoundSetting &setting, PendingSettings &pending);
// The check box writes its value when ticked and 0 when not.
void bindCheck(QCheckBox *box, const BoundSetting &setting, PendingSettings &pending);
// At an activation: the option button is chosen when the live value is its own; another
// value leaves it as it is. The check box is ticked by the live value (setCheckByValue).
void loadOption(QRadioButton *button, const BoundSetting &setting, const ClockSettings &live);
void loadCheck(QCheckBox *box, const BoundSetting &setting, const ClockSettings &live);

// Shows `value` on the bar, limited to its range, without raising its change handler.
void showOnBar(QSlider *bar, qint32 value);

// Selects or unselects an option button from the program. Selecting raises its handler
// when it was not selected; unselecting raises nothing and leaves its group with no
// selection when it was the selected one.
void setRadio(QRadioButton *button, bool selected);

// Ticks a check box by a stored 0/1 value; any other value leaves it as it is. A change
// raises its handler.
void setCheckByValue(QCheckBox *box, qint32 value);

} // namespace ravix
