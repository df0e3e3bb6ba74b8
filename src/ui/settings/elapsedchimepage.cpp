/*
 * Stores which of four chimes sound and after how long the last one does, each change going
 * straight into the pending settings. The option buttons come from one table whose holder number
 * picks both the group box and the button group. The hours and minutes are stored as typed at each
 * keystroke, and are put in order only when the user leaves one of the edits. The sound is handed
 * to a SoundChoice described by a table of its own, and both loading steps are passed on to it.
 */
#include "elapsedchimepage.h"

#include "pagecontrols.h"
#include "soundchoice.h"
#include "timeedits.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravix {

namespace {

// The option buttons of the four chimes, in GroupBox1 .. GroupBox4 (holders 0 .. 3): each
// stores its value in its group's field.
// clang-format off
constexpr BoundControlRow<int> kChimeRows[] = {
    {"WAR1", u"10分後", 0, {16, 13}, {&ClockSettings::elapsedChime10Min, &PendingSettings::elapsedChime10Min, 1}},
    {"WAR2", u"10分ごと", 0, {136, 13}, {&ClockSettings::elapsedChime10Min, &PendingSettings::elapsedChime10Min, 2}},
    {"NOT1", u"鳴らさない", 0, {272, 13}, {&ClockSettings::elapsedChime10Min, &PendingSettings::elapsedChime10Min, 0}},
    {"WAR3", u"30分後", 1, {16, 13}, {&ClockSettings::elapsedChime30Min, &PendingSettings::elapsedChime30Min, 1}},
    {"WAR4", u"30分ごと", 1, {136, 13}, {&ClockSettings::elapsedChime30Min, &PendingSettings::elapsedChime30Min, 2}},
    {"NOT2", u"鳴らさない", 1, {272, 13}, {&ClockSettings::elapsedChime30Min, &PendingSettings::elapsedChime30Min, 0}},
    {"WAR5", u"1時間後", 2, {16, 13}, {&ClockSettings::elapsedChimeHour, &PendingSettings::elapsedChimeHour, 1}},
    {"WAR6", u"1時間ごと", 2, {136, 13}, {&ClockSettings::elapsedChimeHour, &PendingSettings::elapsedChimeHour, 2}},
    {"NOT3", u"鳴らさない", 2, {272, 13}, {&ClockSettings::elapsedChimeHour, &PendingSettings::elapsedChimeHour, 0}},
    {"WAR7", u"指定時間後", 3, {16, 13}, {&ClockSettings::elapsedChimeSet, &PendingSettings::elapsedChimeSet, 1}},
    {"NOT4", u"鳴らさない", 3, {272, 13}, {&ClockSettings::elapsedChimeSet, &PendingSettings::elapsedChimeSet, 0}},
};
// clang-format on

constexpr int kGroupHeight = 44;
// With the height of 44 this gives a step of 52 pixels, so the groups begin at 10, 62, 114 and
// 166.
constexpr int kGroupGap = 8;
// The shared sound, 14 pixels under the last line of the last group, which is the tallest.
constexpr int kLastGroupTop = 10 + 3 * (kGroupHeight + kGroupGap);
// The 30 extra pixels make room for the line under the edits that tells the longest time.
constexpr int kLastGroupHeight = kGroupHeight + 30;
// The last group covers 166 to 239, its last line being 166 + 74 - 1, so the sound begins at 253.
constexpr int kSoundTop = kLastGroupTop + kLastGroupHeight - 1 + 14;

// The inner rectangles are measured from the corner of `place`: the file label ends at 54 + 19 =
// 73, which is the whole height. A change to the size of `place` has to be matched in them.
const SoundChoiceRow kChimeSound = {
    .name = "ChimeSound",
    .beepName = "Awav3",
    .fileName = "Awav4",
    .fileCaption = u"指定　ＷＡＶＥ",
    .groupName = "SoundOptions",
    .loadName = "WLOAD2",
    .tryName = "TestHear2",
    .labelName = "AWaveFile2",
    .labelReadAs = u"経過時報のサウンドのファイル",
    .place = QRect(16, kSoundTop, 364, 73),
    .fileTop = 24,
    .load = QRect(212, 20, 72, 25),
    .tryPlace = QRect(292, 20, 72, 25),
    .label = QRect(0, 54, 364, 19),
    .otherFlagShowsPath = false,
    .sound = {&ClockSettings::elapsedUsesFile, &ClockSettings::elapsedSoundPath,
              &PendingSettings::elapsedUsesFile, &PendingSettings::elapsedSoundPath},
};

} // namespace

ElapsedChimePage::ElapsedChimePage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet7"), parent)
{
    // Both arrays are indexed by the holder number of kChimeRows, 0 to 3, which is one less than
    // the number in the group's name.
    QGroupBox *groups[4] = {};
    QButtonGroup *options[4] = {};
    for (int g = 0; g < 4; ++g) {
        // The same formula as kLastGroupTop, which places the sound; change both together or the
        // sound will no longer stand under the last group.
        const int top = 10 + g * (kGroupHeight + kGroupGap);
        groups[g] = makeGroup(this, QStringLiteral("GroupBox%1").arg(g + 1).toLatin1().constData(), QString(),
                              QRect(8, top, 377, g == 3 ? kLastGroupHeight : kGroupHeight));
        options[g] =
            makeOptionGroup(this, QStringLiteral("GroupBox%1Options").arg(g + 1).toLatin1().constData());
    }
    // The order of m_chimeOptions is the order of the rows, on which loadControls depends. Within
    // a group the stored value is the row's own and not its position: the third button, 鳴らさない,
    // stores 0.
    for (const BoundControlRow<int> &row : kChimeRows) {
        QRadioButton *button = makeRadio(groups[row.holder], row.name, QString::fromUtf16(row.caption),
                                         row.at, options[row.holder]);
        bindOption(button, row.setting, pending());
        m_chimeOptions << button;
    }

    QGroupBox *groupBox4 = groups[3];
    m_hoursEdit = makeEdit(groupBox4, "WR1", QRect(118, 11, 48, 22), QStringLiteral("時間"));
    QLabel *hours = makeLabel(groupBox4, "WR1Unit", QStringLiteral("時間"), QPoint(170, 15));
    // Placed after the real width of the unit label, which depends on the font.
    m_minutesEdit =
        makeEdit(groupBox4, "WR2", QRect(hours->geometry().right() + 6, 11, 32, 22), QStringLiteral("分後"));
    makeLabel(groupBox4, "WR2Unit", QStringLiteral("分後"),
              QPoint(m_minutesEdit->geometry().right() + 4, 15));
    // Text that is not yet a whole number is kept too, as WholeOrText, so a half-typed entry is
    // not lost before the edit is left.
    connect(m_hoursEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { pending().elapsedSetHours = WholeOrText(text); });
    connect(m_minutesEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { pending().elapsedSetMinutes = WholeOrText(text); });
    onLeave(m_hoursEdit, [this] { leaveTime(true); });
    onLeave(m_minutesEdit, [this] { leaveTime(false); });
    makeStaticText(groupBox4, "StaticText2", QStringLiteral("最大１０００時間まで、設定できます。"),
                   QRect(60, 44, 257, 19), true);

    m_sound = new SoundChoice(kChimeSound, context, this);
}

void ElapsedChimePage::loadControls(const ClockSettings &live)
{
    m_sound->loadControls(live);
    // A stored value that no button stands for leaves its group as it is.
    for (qsizetype i = 0; i < m_chimeOptions.size(); ++i)
        loadOption(m_chimeOptions[i], kChimeRows[i].setting, live);
}

void ElapsedChimePage::loadShown(const ClockSettings &live)
{
    // A changed text runs the textChanged handler, so the loaded number also reaches the pending
    // field in the form typed text would have.
    m_hoursEdit->setText(QString::number(live.elapsedSetHours));
    m_minutesEdit->setText(QString::number(live.elapsedSetMinutes));
    m_sound->loadShown(live);
}

QWidget *ElapsedChimePage::editFor(const QString &field) const
{
    if (field == u"WAh")
        return m_hoursEdit;
    if (field == u"WAm")
        return m_minutesEdit;
    // A null result tells the caller that the field has no edit on this page.
    return nullptr;
}

void ElapsedChimePage::leaveTime(bool hours)
{
    // Both texts go in and both come back, whichever edit was left, because the result may change
    // hours and minutes together.
    const ElapsedTexts texts{m_hoursEdit->text(), m_minutesEdit->text()};
    const EditLeft left = hours ? leaveElapsedHours(texts) : leaveElapsedMinutes(texts);
    // On an entry that is not whole the user is told which text it was, and both edits keep what
    // was typed.
    if (!left.texts) {
        tellNotWhole(window(), left.notWhole);
        return;
    }
    // Setting the texts also stores them, through the textChanged handlers; nothing is written to
    // the pending settings here directly.
    m_hoursEdit->setText(left.texts->hours);
    m_minutesEdit->setText(left.texts->minutes);
}

} // namespace ravix
