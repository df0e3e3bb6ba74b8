// A sound choice of the settings pages: the warning beep ("一般の警告音") or a WAVE file
// ("指定 WAVE"), a button that loads the file, one that tries the sound, and a label that
// shows the file or the beep. The countdown's end sound and the elapsed-time chimes' sound
// are each one, built from a row of the table of their page; the hourly page's sound rows
// share its load and try handlers.
#pragma once

#include "settingspage.h"

#include <QRect>
#include <QWidget>
#include <functional>

class QLabel;
class QRadioButton;

namespace ravix {

// What a sound shows for the beep: its option's caption, and its label while no file is
// chosen.
inline QString beepText()
{
    return QStringLiteral("一般の警告音");
}

// Where a sound is kept: its flag (0 the warning beep, 1 the WAVE file) and the file's
// path, live and in the working copy.
struct SoundSetting
{
    FieldPlace<ClockSettings, qint32> liveFlag;
    FieldPlace<ClockSettings, QString> livePath;
    FieldPlace<PendingSettings, qint32> flag;
    FieldPlace<PendingSettings, QString> path;
};

// The sound of hourly slot `slot` (1..25).
constexpr SoundSetting hourlySlotSound(int slot)
{
    return {{slot, &HourlySlot::usesFile},
            {slot, &HourlySlot::soundPath},
            {slot, &HourlySlot::usesFile},
            {slot, &HourlySlot::soundPath}};
}

// The handlers every sound of the pages shares. Trying plays the working copy's sound,
// interrupting whatever plays. Loading opens the one open-file dialog; the file chosen
// becomes the working sound, and `loaded` shows it.
void trySound(const SettingsPageContext &context, const SoundSetting &sound);
void loadSound(const SettingsPageContext &context, QObject *receiver, const SoundSetting &sound,
               std::function<void()> loaded);

// One sound choice: its controls' object names and places (inside the choice), and the
// setting it edits.
struct SoundChoiceRow
{
    const char *name;
    const char *beepName;
    const char *fileName;
    const char16_t *fileCaption;
    const char *groupName; // the option buttons' group
    const char *loadName;
    const char *tryName;
    const char *labelName;
    const char16_t *labelReadAs; // the label's name for screen readers
    QRect place;                 // in its parent
    int fileTop;                 // the file option's top; the beep option's is 0
    QRect load;
    QRect tryPlace;
    QRect label;
    // At an activation, a stored flag other than 0 and 1 shows the path (the countdown) or
    // leaves the label as it was (the elapsed-time chimes).
    bool otherFlagShowsPath;
    SoundSetting sound;
};

class SoundChoice : public QWidget
{
    Q_OBJECT
public:
    SoundChoice(const SoundChoiceRow &row, const SettingsPageContext &context, QWidget *parent);

    // The activation's two halves (see SettingsPage): the option buttons from the live
    // flag, then the label from the live sound.
    void loadControls(const ClockSettings &live);
    void loadShown(const ClockSettings &live);

private:
    void beepChosen();
    void fileChosen();
    void loadClick();

    const SoundChoiceRow &m_row;
    SettingsPageContext m_context;
    QRadioButton *m_beep = nullptr;
    QRadioButton *m_file = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace ravix
