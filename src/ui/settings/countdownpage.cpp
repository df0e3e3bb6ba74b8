/*
 * Edits the countdown's length and end sound and controls the one shared Countdown. Text typed or
 * set in a box goes through textChanged into the working copy unchecked; leaving a box or pressing
 * an arrow passes the three texts together through a helper and shows the result. Start converts
 * the working copy to numbers, makes them live and starts the countdown, while Stop only stops it.
 * The buttons follow the countdown's runningChanged signal rather than the clicks, and
 * refreshStatus() keeps the remaining time current while it runs.
 */
#include "countdownpage.h"

#include "clock.h"
#include "pagecontrols.h"
#include "soundchoice.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravix {

namespace {

const QString kNotNumber = QStringLiteral("ﾊﾞﾘｱﾝﾄの型変換が不正です");

// The three boxes of the length, each with its two arrows and its unit.
struct BoxRow
{
    const char *name;
    const char *fieldName; // the working copy's field, by its name
    const char *up;
    const char *down;
    const char16_t *unit;
    const char16_t *upName;
    const char16_t *downName;
    WholeOrText PendingSettings::*field;
    // The x position of the edit; its arrows and unit are placed relative to it.
    int left;
};
constexpr BoxRow kBoxRows[] = {
    {"Thr", "Th", "Button10", "Button11", u"時間", u"時間を増やす", u"時間を減らす",
     &PendingSettings::countdownHours, 16},
    {"Tmin", "Tm", "Button12", "Button13", u"分", u"分を増やす", u"分を減らす",
     &PendingSettings::countdownMinutes, 120},
    {"Tsec", "Ts", "Button14", "Button15", u"秒", u"秒を増やす", u"秒を減らす",
     &PendingSettings::countdownSeconds, 208},
};

// The end sound, in GroupBox6.
const SoundChoiceRow kEndSound = {
    .name = "EndSound",
    .beepName = "Twav1",
    .fileName = "Twav2",
    .fileCaption = u"指定 WAVE",
    .groupName = "GroupBox6Options",
    .loadName = "Button8",
    .tryName = "Button9",
    .labelName = "TwavFile",
    .labelReadAs = u"タイマー終了時のサウンドのファイル",
    .place = QRect(16, 24, 340, 69),
    .fileTop = 22,
    .load = QRect(204, 18, 64, 25),
    .tryPlace = QRect(276, 18, 64, 25),
    .label = QRect(0, 50, 340, 19),
    .otherFlagShowsPath = true,
    .sound = {&ClockSettings::countdownUsesFile, &ClockSettings::countdownSoundPath,
              &PendingSettings::countdownUsesFile, &PendingSettings::countdownSoundPath},
};

// The height is even so that two arrows of half of it, 11 pixels, stack exactly beside the edit:
// the upper from 52, the lower from 63.
constexpr int kBoxTop = 52;
constexpr int kBoxWidth = 32;
constexpr int kBoxHeight = 22;

} // namespace

CountdownPage::CountdownPage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet8"), parent)
{
    auto *panel3 = new QLabel(QStringLiteral("最大10時間まで設定出来ます"), this);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel3->setAlignment(Qt::AlignCenter);
    panel3->setGeometry(8, 10, 377, 28);

    // A font of 8 pixels lets the triangles fit on buttons 17 wide and 11 high.
    QFont arrowFont = font();
    arrowFont.setPixelSize(8);
    for (int i = 0; i < 3; ++i) {
        const BoxRow &row = kBoxRows[i];
        // The loop index serves as table row, CountdownBox value and position in m_boxes, so the
        // three must keep one order: hours, minutes, seconds.
        const auto box = CountdownBox(i);
        const QString unit = QString::fromUtf16(row.unit);
        QLineEdit *edit = makeEdit(this, row.name, QRect(row.left, kBoxTop, kBoxWidth, kBoxHeight), unit);
        // Capturing row by reference is sound because it refers to an element of the constant
        // table, which outlives the page. Half-typed text is stored too, so code that reads the
        // working copy must be ready for text that is not a number.
        connect(edit, &QLineEdit::textChanged, this,
                [this, &row](const QString &text) { pending().*row.field = WholeOrText(text); });
        onLeave(edit, [this, box] { fieldCheck(box); });
        m_boxes << edit;

        // For the hours box at 16 the edit ends at 48, the arrows start at 49 and the unit stands
        // at 69, clear of the minutes box at 120.
        const int arrowLeft = row.left + kBoxWidth + 1;
        const struct
        {
            const char *name;
            const char16_t *caption;
            const char16_t *accessible;
            int top;
            int step;
        } arrows[] = {{row.up, u"▲", row.upName, kBoxTop, 1},
                      {row.down, u"▼", row.downName, kBoxTop + kBoxHeight / 2, -1}};
        for (const auto &arrow : arrows) {
            QPushButton *button = makeButton(this, arrow.name, QString::fromUtf16(arrow.caption),
                                             QRect(arrowLeft, arrow.top, 17, kBoxHeight / 2));
            button->setFont(arrowFont);
            // Not in the tab order; a click still takes the focus, so the box is checked first.
            button->setFocusPolicy(Qt::ClickFocus);
            button->setAccessibleName(QString::fromUtf16(arrow.accessible));
            connect(button, &QPushButton::clicked, this,
                    [this, box, step = arrow.step] { arrowClick(box, step); });
        }
        makeLabel(this, (QByteArray(row.name) + "Unit").constData(), unit,
                  QPoint(arrowLeft + 20, kBoxTop + 4));
    }
    // The tab order follows the boxes, not the arrows between them.
    setTabOrder(m_boxes[0], m_boxes[1]);
    setTabOrder(m_boxes[1], m_boxes[2]);

    connect(makeButton(this, "Button16", QStringLiteral("リセット"), QRect(300, kBoxTop - 1, 80, 25)),
            &QPushButton::clicked, this, &CountdownPage::resetClicked);

    m_timeLeft = makeStaticText(this, "LeftT", QString(), QRect(16, 100, 193, 19), true);
    m_timeLeft->setAccessibleName(QStringLiteral("残り時間"));
    m_start = makeButton(this, "Button3", QStringLiteral("スタート"), QRect(220, 97, 78, 25));
    m_stop = makeButton(this, "Button4", QStringLiteral("ストップ"), QRect(302, 97, 78, 25));
    // Matches a countdown that is not running, until showRunning() sets both buttons from the real
    // state.
    m_stop->setEnabled(false);
    connect(m_start, &QPushButton::clicked, this, &CountdownPage::startClicked);
    connect(m_stop, &QPushButton::clicked, this, &CountdownPage::stopClicked);

    QGroupBox *groupBox6 = makeGroup(this, "GroupBox6", QString(), QRect(8, 136, 377, 104));
    m_endSound = new SoundChoice(kEndSound, context, groupBox6);

    // A start or stop from the menu, or the end of the countdown, shows here at once.
    connect(&context.state.countdown, &Countdown::runningChanged, this, [this](bool running) {
        // startClicked() and stopClicked() leave the buttons alone and rely on this handler, so
        // the page and the menu take the same path. statusChanged() is needed because
        // refreshStatus() names no next refresh while the countdown is stopped.
        showRunning(running);
        Q_EMIT statusChanged();
    });
}

void CountdownPage::loadControls(const ClockSettings &live)
{
    m_endSound->loadControls(live);
    // The countdown may be running already when the page is loaded, so the buttons take its state
    // and not a default.
    showRunning(context().state.countdown.running());
}

void CountdownPage::loadShown(const ClockSettings &live)
{
    m_endSound->loadShown(live);
    // Filling the boxes also puts the live length into the working copy, through textChanged,
    // wherever a box's text changes.
    showTexts({QString::number(live.countdownHours), QString::number(live.countdownMinutes),
               QString::number(live.countdownSeconds)});
}

// Returns the milliseconds until the text can next change, or nothing when no timed refresh is
// needed. The remaining time is reckoned from the uptime, and the date passed in is ignored.
std::optional<int> CountdownPage::refreshStatus(const QDateTime &, qint64 uptimeMs)
{
    const Countdown &countdown = context().state.countdown;
    showRunning(countdown.running());
    if (!countdown.running())
        return std::nullopt; // nothing changes until the countdown starts, which is told
    const QString left = remainingText(countdown.remaining(uptimeMs));
    // Skips the label update when the text would be the same, as when two refreshes fall within
    // one second.
    if (m_timeLeft->text() != left)
        m_timeLeft->setText(left);
    return msUntilNextUptimeSecond(uptimeMs);
}

QWidget *CountdownPage::editFor(const QString &field) const
{
    // Matches the working copy's field names, not the edits' object names: "Tm" finds the edit
    // named Tmin. An unknown name gives nullptr.
    for (int i = 0; i < 3; ++i)
        if (field == QLatin1StringView(kBoxRows[i].fieldName))
            return m_boxes[i];
    return nullptr;
}

CountdownTexts CountdownPage::boxTexts() const
{
    return {m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text()};
}

void CountdownPage::showTexts(const CountdownTexts &texts)
{
    // Setting a text that differs emits textChanged, which carries it on into the working copy;
    // callers need not write it there themselves.
    for (int i = 0; i < 3; ++i)
        m_boxes[i]->setText(texts[i]);
}

void CountdownPage::fieldCheck(CountdownBox box)
{
    // The helper takes and returns all three texts, so a check of one box can alter the others.
    // When it gives nothing, the boxes and the working copy keep the text as typed, and Start will
    // refuse it if it is still no number.
    const std::optional<CountdownTexts> after = leaveCountdownBox(boxTexts(), box);
    if (!after) {
        tellNotNumber();
        return;
    }
    showTexts(*after);
}

void CountdownPage::arrowClick(CountdownBox box, int step)
{
    // The step is 1 for an up arrow and -1 for a down arrow. The texts of all three boxes go in,
    // and after a failure none of them is changed.
    const std::optional<CountdownTexts> after = countdownArrow(boxTexts(), box, step);
    if (!after) {
        tellNotNumber();
        return;
    }
    showTexts(*after);
}

void CountdownPage::resetClicked()
{
    // Changes the boxes and, through them, the working copy; the live length and a running
    // countdown stay as they are.
    showTexts({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
}

void CountdownPage::startClicked()
{
    // The live length must stay numbers: text that is not one is refused before anything
    // is copied.
    const std::optional<std::array<qint32, 3>> length = countdownLength(pending());
    if (!length) {
        tellNotNumber();
        return;
    }
    ClockSettings &live = context().state.settings;
    live.countdownHours = (*length)[0];
    live.countdownMinutes = (*length)[1];
    live.countdownSeconds = (*length)[2];
    // A length of 0:0:0 starts nothing. By then the zeros are already live, but the end sound is
    // not copied.
    if (live.countdownHours == 0 && live.countdownMinutes == 0 && live.countdownSeconds == 0)
        return;
    live.countdownUsesFile = pending().countdownUsesFile;
    live.countdownSoundPath = pending().countdownSoundPath;
    // Start from the uptime, the same time base refreshStatus() later uses to work out what
    // remains; mixing in the time of day would break the difference.
    context().state.countdown.start(context().services.clock().uptimeMs(), live.countdownHours,
                                    live.countdownMinutes, live.countdownSeconds);
}

void CountdownPage::stopClicked()
{
    context().state.countdown.stop();
}

void CountdownPage::showRunning(bool running)
{
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    // Only the stopped state touches the text here; while the countdown runs, refreshStatus()
    // fills it in.
    if (!running)
        m_timeLeft->clear();
}

void CountdownPage::tellNotNumber()
{
    tellError(QStringLiteral("NotNumberError"), kNotNumber);
}

} // namespace ravix
