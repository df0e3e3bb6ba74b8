/*
 * Lets the user choose between the beep and a WAVE file for one sound, writing each choice to the
 * working copy at once. The option buttons write the flag and the label text; the load button goes
 * through the shared file dialog, whose answer arrives later and sets path, flag, label and button
 * in turn. At an activation loadControls must come before loadShown, which sets the label from the
 * live settings after the handlers have run.
 */
#include "soundchoice.h"

#include "chimecontroller.h"
#include "pagecontrols.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ravix {

void trySound(const SettingsPageContext &context, const SoundSetting &sound)
{
    const PendingSettings &pending = context.state.pending;
    context.chimes.tryChime(sound.flag.of(pending), sound.path.of(pending));
}

void loadSound(const SettingsPageContext &context, QObject *receiver, const SoundSetting &sound,
               std::function<void()> loaded)
{
    QFileDialog *dialog = context.fileDialog;
    // The dialog is shared, so a second handler connected while it is open would give one chosen
    // file to two sounds.
    if (dialog->isVisible())
        return;
    // Once: the next use may be another sound's.
    QObject::connect(
        dialog, &QFileDialog::finished, receiver,
        [dialog, &pending = context.state.pending, sound, loaded = std::move(loaded)](int result) {
            const QStringList files = dialog->selectedFiles();
            // A cancel uses up the single-shot connection too, so no old handler waits for the
            // next use.
            if (result != QDialog::Accepted || files.isEmpty())
                return;
            sound.path.of(pending) = files.first();
            sound.flag.of(pending) = 1;
            loaded();
        },
        Qt::SingleShotConnection);
    dialog->open();
}

// The row is kept by reference and must outlive the choice.
SoundChoice::SoundChoice(const SoundChoiceRow &row, const SettingsPageContext &context, QWidget *parent)
    : QWidget(parent), m_row(row), m_context(context)
{
    setObjectName(QString::fromLatin1(row.name));
    setGeometry(row.place);
    QButtonGroup *group = makeOptionGroup(this, row.groupName);
    m_beep = makeRadio(this, row.beepName, beepText(), QPoint(0, 0), group);
    m_file =
        makeRadio(this, row.fileName, QString::fromUtf16(row.fileCaption), QPoint(0, row.fileTop), group);
    // Switching options toggles both buttons; the one going off is ignored, so one handler runs
    // per switch.
    connect(m_beep, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            beepChosen();
    });
    connect(m_file, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            fileChosen();
    });
    connect(makeButton(this, row.loadName, QStringLiteral("読込"), row.load), &QPushButton::clicked, this,
            &SoundChoice::loadClick);
    connect(makeButton(this, row.tryName, QStringLiteral("試聴"), row.tryPlace), &QPushButton::clicked, this,
            [this] { trySound(m_context, m_row.sound); });
    m_label = makeStaticText(this, row.labelName, QString(), row.label, false);
    m_label->setAccessibleName(QString::fromUtf16(row.labelReadAs));
}

void SoundChoice::loadControls(const ClockSettings &live)
{
    // With a flag of 2, say, neither branch runs and the buttons stay as they were.
    const qint32 flag = m_row.sound.liveFlag.of(live);
    if (flag == 0)
        setRadio(m_beep, true);
    else if (flag == 1)
        setRadio(m_file, true);
}

void SoundChoice::loadShown(const ClockSettings &live)
{
    const qint32 flag = m_row.sound.liveFlag.of(live);
    if (flag == 0)
        m_label->setText(beepText());
    else if (flag == 1 || m_row.otherFlagShowsPath)
        m_label->setText(m_row.sound.livePath.of(live));
}

void SoundChoice::beepChosen()
{
    m_row.sound.flag.of(m_context.state.pending) = 0;
    m_label->setText(beepText());
}

void SoundChoice::fileChosen()
{
    PendingSettings &pending = m_context.state.pending;
    m_row.sound.flag.of(pending) = 1;
    m_label->setText(m_row.sound.path.of(pending));
}

void SoundChoice::loadClick()
{
    loadSound(m_context, this, m_row.sound, [this] {
        // If the file option is already on, setting it toggles nothing and fileChosen does not
        // run, so the label is set here.
        m_label->setText(m_row.sound.path.of(m_context.state.pending));
        setRadio(m_file, true);
    });
}

} // namespace ravix
