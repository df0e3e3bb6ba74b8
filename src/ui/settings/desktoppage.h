// The page "デスクトップ": how the clock keeps out of the way on the desk. How opaque the
// window is, a see-through background, an outline of a chosen colour round the digits,
// fading while the pointer is over the clock, letting every click through (with the way
// back told on the page), and the chimes kept silent in the quiet hours and while a
// full-screen window is active.
#pragma once

#include "settingspage.h"

#include <QList>

class QCheckBox;
class QColorDialog;
class QLabel;
class QLineEdit;
class QSlider;

namespace ravix {

class DesktopPage : public SettingsPage
{
    Q_OBJECT
public:
    // `colourDialog` is the dialog's colour dialog, which the outline's colour button opens.
    DesktopPage(const SettingsPageContext &context, QColorDialog *colourDialog, QWidget *parent = nullptr);

    void loadControls(const ClockSettings &live) override;
    void loadShown(const ClockSettings &live) override;
    QWidget *editFor(const QString &field) const override;
    // Turning click-through on where the desktop has no notification area, whose icon's
    // menu would turn it off again: the user is asked first, and told the way back.
    QString commitQuestion() const override;

    // Where the page tells that the window system cannot make the clock see-through (no
    // compositor runs): beside the opacity bar, empty until something is told there.
    QLabel *opacityNote() const { return m_opacityNote; }

private:
    void opacityChanged(int position);
    void pickOutlineColour();
    void showOutlineColour(qint32 stored);
    void leaveQuietEdit(qsizetype row);

    QList<QCheckBox *> m_boxes; // by the rows of the page's table of boxes
    QSlider *m_opacityBar = nullptr;
    QLabel *m_opacityValue = nullptr;
    QLabel *m_opacityNote = nullptr;
    QLabel *m_outlineSample = nullptr;
    QList<QLineEdit *> m_quietEdits; // by the rows of the page's table of quiet-hour edits
    QColorDialog *m_colourDialog;
};

} // namespace ravix
