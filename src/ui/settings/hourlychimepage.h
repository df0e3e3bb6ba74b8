// The page "時報": how often the clock chimes (never, every 1, 3, 6 or 12 hours, or once
// a day at a set time), the set time, and the sound of each chime: one for all, or one
// per hour and one for the set time. Each of the 26 sound rows can be tried, switched
// between the warning beep and its WAVE file, and given a WAVE file.
#pragma once

#include "settingspage.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ravix {

class ClickLabel;

class HourlyChimePage : public SettingsPage
{
    Q_OBJECT
public:
    explicit HourlyChimePage(const SettingsPageContext &context, QWidget *parent = nullptr);

    void loadControls(const ClockSettings &live) override;
    void loadShown(const ClockSettings &live) override;

private:
    void leaveSetTime(int part); // leaving ARh, ARm or ARs: 0, 1, 2
    void perSlotSoundsToggled(bool ticked);
    // Enables the cells that the choice of one sound or one per hour leaves in use.
    void enableSoundCells();
    void showSound(int row);     // a row's panel and cell from its flag
    void panelClick(int row);    // a click on the row's panel P0 .. P25
    void trySoundOf(int row);    // a click on the row's caption: tries the row's sound
    void chooseSoundOf(int row); // a double click on the row's cell (norm, u1 .. sitei)

    QList<QRadioButton *> m_frequency; // ARM1 .. ARM6
    QList<QLineEdit *> m_setTime;      // ARh, ARm, ARs
    QCheckBox *m_hourCheck = nullptr;
    QList<ClickLabel *> m_panels; // P0 .. P25, by row
    QList<ClickLabel *> m_cells;  // norm, u1 .. u24, sitei, by row
};

} // namespace ravix
