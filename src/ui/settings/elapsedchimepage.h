// The page "経過時報": the four chimes at marks of the time since the machine started
// (10 minutes, 30 minutes, an hour, each once or repeating, and once after a set time),
// and the one sound they share, which can be loaded from a WAVE file and tried.
#pragma once

#include "settingspage.h"

#include <QList>

class QLineEdit;
class QRadioButton;

namespace ravix {

class SoundChoice;

class ElapsedChimePage : public SettingsPage
{
    Q_OBJECT
public:
    explicit ElapsedChimePage(const SettingsPageContext &context, QWidget *parent = nullptr);

    void loadControls(const ClockSettings &live) override;
    void loadShown(const ClockSettings &live) override;
    QWidget *editFor(const QString &field) const override;

private:
    void leaveTime(bool hours); // leaving WR1 or WR2

    QList<QRadioButton *> m_chimeOptions; // WAR1 .. NOT4, by row
    QLineEdit *m_hoursEdit = nullptr;
    QLineEdit *m_minutesEdit = nullptr;
    SoundChoice *m_sound = nullptr;
};

} // namespace ravix
