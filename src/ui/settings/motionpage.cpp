/*
 * Builds the page's option buttons and bars and runs a small preview of the drift. The controls
 * write straight into the working copy, and each timer tick reads that copy again, so a new mode
 * or step width needs no restart; a new period does, because the schedule is started with it. On
 * activation loadControls comes first, then the working copy is filled, then loadShown, which
 * reads it and starts the preview. Between ticks the preview's state lives in the label's own
 * position, the two direction fields and the drift schedule.
 */
#include "motionpage.h"

#include "clock.h"
#include "pagecontrols.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace ravix {

namespace {

// In the panel's coordinates, near its middle: exact centring of a 44 by 16 label in 377 by 145
// would give about 166 and 64.
const QPoint kMoveLabelStart(165, 62);
const QSize kMoveLabelSize(44, 16);
// maxX and maxY: the panel's outer size less the label's and 5.
constexpr int kPreviewMargin = 5;

// "12:34:56" fits the small preview label: the largest pixel size at which it does.
void fitFont(QLabel *label)
{
    // The frame and the geometry must be set before this call, because the room is measured inside
    // the label's frame.
    QFont font = label->font();
    const int room = label->contentsRect().width() - 2;
    // Tries 12 down to 7. When not even 7 fits, the loop ends with 7 still set in the font, and
    // that size is used.
    for (int px = 12; px > 6; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= room)
            break;
    }
    label->setFont(font);
}

// The option buttons of both groups: the mode they stand for.
struct ModeRow
{
    const char *name;
    const char16_t *caption;
    BoundSetting setting;
};
// The order matters: the constructor puts rows 0 to 3 into the horizontal group and rows 4 to 7
// into the vertical one, and m_modeButtons keeps the same indexes for loadControls.
constexpr ModeRow kModeRows[] = {
    {"RL4", u"動かない", {&ClockSettings::horizontalMotion, &PendingSettings::horizontalMotion, 0}},
    {"RL1",
     u"右から左へ （１方向）",
     {&ClockSettings::horizontalMotion, &PendingSettings::horizontalMotion, 1}},
    {"RL2",
     u"左から右へ （１方向）",
     {&ClockSettings::horizontalMotion, &PendingSettings::horizontalMotion, 2}},
    {"RL3", u"左右往復", {&ClockSettings::horizontalMotion, &PendingSettings::horizontalMotion, 3}},
    {"UD4", u"動かない", {&ClockSettings::verticalMotion, &PendingSettings::verticalMotion, 0}},
    {"UD1", u"上から下へ （１方向）", {&ClockSettings::verticalMotion, &PendingSettings::verticalMotion, 1}},
    {"UD2", u"下から上へ （１方向）", {&ClockSettings::verticalMotion, &PendingSettings::verticalMotion, 2}},
    {"UD3", u"上下往復", {&ClockSettings::verticalMotion, &PendingSettings::verticalMotion, 3}},
};

// The step-width bars: horizontalStep across, verticalStep up and down.
struct WidthBar
{
    const char *name;
    const char16_t *axis;
    int left;
    // Besides naming the target of the bar's writes, this decides which of the two bar members the
    // constructor fills.
    qint32 PendingSettings::*field;
};
constexpr WidthBar kWidthBars[] = {
    {"MWRL", u"横方向", 72, &PendingSettings::horizontalStep},
    {"MWUD", u"縦方向", 232, &PendingSettings::verticalStep},
};

} // namespace

MotionPage::MotionPage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet1"), parent)
{
    QGroupBox *groups[] = {makeGroup(this, "GRL", QStringLiteral("横方向"), QRect(8, 6, 184, 112)),
                           makeGroup(this, "GUD", QStringLiteral("縦方向"), QRect(201, 6, 184, 112))};
    QButtonGroup *options[] = {makeOptionGroup(this, "GRLOptions"), makeOptionGroup(this, "GUDOptions")};
    for (size_t i = 0; i < std::size(kModeRows); ++i) {
        const ModeRow &row = kModeRows[i];
        // Row 5 (UD1) gives 5 / 4 = 1, the vertical group, and 5 % 4 = 1, so its top is 22 + 21 =
        // 43.
        m_modeButtons[i] = makeRadio(groups[i / 4], row.name, QString::fromUtf16(row.caption),
                                     QPoint(12, 22 + int(i % 4) * 21), options[i / 4]);
        bindOption(m_modeButtons[i], row.setting, pending());
    }

    makeLabel(this, "SpeedCaption", QStringLiteral("移動速度"), QPoint(8, 134));
    // The position is the period in milliseconds, so the left end, 1, is the fastest.
    m_speedBar =
        makeTrackBar(this, "SpeedBar", QRect(72, 128, 312, 26), 1, 500, 10, 250, QStringLiteral("移動速度"));
    makeLabel(this, "FastLabel", QStringLiteral("速い"), QPoint(72, 156));
    QLabel *slow = makeLabel(this, "SlowLabel", QStringLiteral("遅い"), QPoint(0, 156));
    // Moved only now because the right alignment needs the width that the caption gave the label.
    slow->move(m_speedBar->geometry().right() - slow->width(), 156);
    // Connected after the bar has its first value, 250, so building the page does not write a
    // period into the working copy.
    connect(m_speedBar, &QSlider::valueChanged, this, &MotionPage::speedChanged);

    makeLabel(this, "WidthCaption", QStringLiteral("移動幅"), QPoint(8, 194));
    for (const WidthBar &row : kWidthBars) {
        const QString name = QString::fromLatin1(row.name);
        const QString axis = QString::fromUtf16(row.axis);
        QLabel *small = makeLabel(this, nullptr, QStringLiteral("小"), QPoint(row.left, 194));
        small->setObjectName(name + QStringLiteral("Small"));
        QSlider *bar = makeTrackBar(this, row.name, QRect(row.left + small->width() + 2, 188, 120, 26), 1, 20,
                                    1, 1, QStringLiteral("移動幅 ") + axis);
        makeLabel(this, nullptr, QStringLiteral("大"), QPoint(bar->geometry().right() + 3, 194))
            ->setObjectName(name + QStringLiteral("Large"));
        QLabel *under = makeLabel(this, nullptr, axis, QPoint(0, 216));
        under->setObjectName(name + QStringLiteral("Axis"));
        under->move(bar->geometry().center().x() - under->width() / 2, 216);
        (row.field == &PendingSettings::horizontalStep ? m_horizontalStepBar : m_verticalStepBar) = bar;
        // The field is captured by value, so each bar keeps its own target after the loop has gone
        // on.
        connect(bar, &QSlider::valueChanged, this,
                [this, field = row.field](int position) { pending().*field = position; });
    }

    m_movePanel = new QFrame(this);
    m_movePanel->setObjectName(QStringLiteral("MovePanel"));
    m_movePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_movePanel->setGeometry(8, 262, 377, 145);
    m_movePanel->setAccessibleName(QStringLiteral("動きのプレビュー"));
    m_moveLabel = makeStaticText(m_movePanel, "MoveLabel", QStringLiteral("12:34:56"),
                                 QRect(kMoveLabelStart, kMoveLabelSize), true);
    fitFont(m_moveLabel);

    m_moveTimer = new QTimer(this);
    m_moveTimer->setObjectName(QStringLiteral("MoveTimer"));
    connect(m_moveTimer, &QTimer::timeout, this, &MotionPage::previewStep);
}

void MotionPage::loadControls(const ClockSettings &live)
{
    // A stored mode that no button stands for leaves the selection as it is.
    for (size_t i = 0; i < std::size(kModeRows); ++i)
        loadOption(m_modeButtons[i], kModeRows[i].setting, live);
    // A stored period of 800 shows at 500, the bar's end. The bar stays silent, so speedChanged
    // does not write that 500 back as the period.
    showOnBar(m_speedBar, live.motionPeriodMs);
}

void MotionPage::loadShown(const ClockSettings &)
{
    // The preview goes on from where it stands, in the direction the clock now travels.
    const BounceDirections clock = context().clockMotion.directions();
    m_previewDirX = clock.rightward;
    m_previewDirY = clock.upward;
    // The widths come from the working copy, which is why they are shown here and not in
    // loadControls, which runs before that copy is filled.
    showOnBar(m_horizontalStepBar, pending().horizontalStep);
    showOnBar(m_verticalStepBar, pending().verticalStep);
    restartPreview();
}

void MotionPage::speedChanged(int position)
{
    // Stored before the restart, which reads the period from the working copy. The bar's least
    // position is 1, so a moved bar gives a period that runs.
    pending().motionPeriodMs = position;
    restartPreview();
}

void MotionPage::restartPreview()
{
    const qint32 period = pending().motionPeriodMs;
    // A period of 0 or less stops the preview until the bar is moved.
    if (period <= 0) {
        m_moveTimer->stop();
        return;
    }
    // The schedule starts first, since the timer takes its interval from it. The label is not
    // moved, so the drift goes on from its present place.
    m_previewDrift.start(period, context().services.clock().uptimeMs());
    m_moveTimer->start(m_previewDrift.timerIntervalMs());
}

void MotionPage::stop()
{
    // The schedule and the label's place are left alone; the next restartPreview sets the timer
    // going again.
    m_moveTimer->stop();
}

DriftArea MotionPage::previewBounds() const
{
    // With the sizes set in the constructor the area is 377 - 44 - 5 = 328 across and 145 - 16 - 5
    // = 124 down.
    return previewArea(m_movePanel->width() - m_moveLabel->width() - kPreviewMargin,
                       m_movePanel->height() - m_moveLabel->height() - kPreviewMargin);
}

void MotionPage::previewStep()
{
    // One tick can stand for several steps: the schedule tells from the uptime how many are due,
    // and DriftSteps takes them in one call.
    const qint64 steps = m_previewDrift.stepsDue(context().services.clock().uptimeMs());
    const MotionResult from{m_moveLabel->x(), m_moveLabel->y(), m_previewDirX, m_previewDirY};
    const MotionResult to = DriftSteps(from, previewBounds(), driftModes(pending()), steps);
    // Kept for the next tick: without this a label that has turned at an edge would forget that it
    // turned.
    m_previewDirX = to.bounceRightward;
    m_previewDirY = to.bounceUpward;
    if (QPoint(to.x, to.y) != m_moveLabel->pos())
        m_moveLabel->move(to.x, to.y);
}

} // namespace ravix
