// The page "表示": what the clock shows (the time, the time since the machine started, or
// nothing) and in which form, the date hint and what it holds, the fixed corner, the font
// size and the two colours, which the preview shows as they are in the working copy.
#pragma once

#include "settingspage.h"

#include <QList>
#include <QPalette>

class QCheckBox;
class QColorDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ravix {

class DisplayPage : public SettingsPage
{
    Q_OBJECT
public:
    // `colourDialog` is the dialog's colour dialog, which the two colour buttons open.
    DisplayPage(const SettingsPageContext &context, QColorDialog *colourDialog, QWidget *parent = nullptr);

    void loadControls(const ClockSettings &live) override;
    void loadShown(const ClockSettings &live) override;

private:
    void secondsToggled(bool ticked);
    void millisecondsToggled(bool ticked);
    void cornerClick(int corner); // one of the four corner buttons, corner 1..4
    void fontSizeChanged(int position);
    void pickColour(QPalette::ColorRole role); // Button5 (background), Button6 (text)
    void colourPicked(QPalette::ColorRole role, const QColor &colour);
    void setPreviewColour(QPalette::ColorRole role, const QColor &colour);
    void setPreviewSize(qint32 points);

    QList<QRadioButton *> m_options; // the option buttons of the three plain groups, by row
    QCheckBox *m_preTimeSec = nullptr;
    QCheckBox *m_preTimeMsec = nullptr;
    QList<QCheckBox *> m_ymdChecks;
    QCheckBox *m_fixView = nullptr;
    QList<QRadioButton *> m_corners; // fixv1..fixv4
    QSlider *m_fontBar = nullptr;
    QLabel *m_colourPreview = nullptr;
    QColorDialog *m_colourDialog;
};

} // namespace ravix
