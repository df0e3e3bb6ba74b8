/*
 * Each control here writes its value into the pending settings as soon as the user changes it, and
 * the colours and font size are also shown at once on a sample label. The constructor builds most
 * controls from small tables and connects them before anything is loaded, so loading a value
 * through a control can run the same handler as a click. loadControls sets the font bar, the
 * option buttons, the precision boxes and the date hint boxes from the live settings; loadShown
 * sets the preview and the fixed corner. Controls are kept in lists in table order, and a row is
 * found again by its index.
 */
#include "displaypage.h"

#include "dialogfont.h"
#include "pagecontrols.h"
#include "settingmeanings.h"
#include "storedcolour.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace ravix {

namespace {

// Where an option button stands: straight on Panel4, in GroupBox9 inside it, on Panel5.
enum class Holder
{
    // The values serve as indexes into the arrays `holders` and `groups` of the constructor, so
    // the order here and there has to stay the same.
    Panel4,
    GroupBox9,
    Panel5
};

// The option buttons of the display kind, the 12/24-hour form and the date hint: each
// stores its value in its group's field.
// clang-format off
constexpr BoundControlRow<Holder> kOptionRows[] = {
    {"HyoujiType1", u"現在時刻を表示", Holder::Panel4, {8, 6}, {&ClockSettings::faceShows, &PendingSettings::faceShows, 0}},
    {"HyoujiType2", u"Windows起動後の経過時間を表示", Holder::Panel4, {8, 92}, {&ClockSettings::faceShows, &PendingSettings::faceShows, 1}},
    {"HyoujiType3", u"時計を表示しない", Holder::Panel4, {8, 112}, {&ClockSettings::faceShows, &PendingSettings::faceShows, 2}},
    {"PreTime12", u"12時間表示", Holder::GroupBox9, {10, 18}, {&ClockSettings::hourForm, &PendingSettings::hourForm, 0}},
    {"PreTime24", u"24時間表示", Holder::GroupBox9, {110, 18}, {&ClockSettings::hourForm, &PendingSettings::hourForm, 1}},
    {"ShintRD1", u"表示しない", Holder::Panel5, {8, 26}, {&ClockSettings::dateHintPlace, &PendingSettings::dateHintPlace, 0}},
    {"ShintRD2", u"時計で表示", Holder::Panel5, {100, 26}, {&ClockSettings::dateHintPlace, &PendingSettings::dateHintPlace, 1}},
    {"ShintRD3", u"トレイで表示", Holder::Panel5, {192, 26}, {&ClockSettings::dateHintPlace, &PendingSettings::dateHintPlace, 2}},
    {"ShintRD4", u"両方で表示", Holder::Panel5, {284, 26}, {&ClockSettings::dateHintPlace, &PendingSettings::dateHintPlace, 3}},
};
// clang-format on

// What the date hint holds.
struct YmdRow
{
    const char *name;
    const char16_t *caption;
    // The left edge inside Panel6, where the three boxes share one line.
    int left;
    BoundSetting setting;
};
// loadShown does not touch these boxes; loadControls pairs row i with m_ymdChecks[i], so the
// constructor must append one box for each row, in this order.
constexpr YmdRow kYmdRows[] = {
    {"YMDCheck1", u"西暦を表示", 4, {&ClockSettings::hintShowsYear, &PendingSettings::hintShowsYear}},
    {"YMDCheck2", u"元号を表示", 96, {&ClockSettings::hintShowsEraYear, &PendingSettings::hintShowsEraYear}},
    {"YMDCheck3", u"曜日を表示", 188, {&ClockSettings::hintShowsWeekday, &PendingSettings::hintShowsWeekday}},
};

// The four corners, in the order pinTopRight, pinBottomRight, pinTopLeft, pinBottomLeft.
constexpr const char16_t *kCornerCaptions[] = {u"右上", u"右下", u"左上", u"左下"};
// Corner n, counted from 1, is entry n - 1 here, in kCorners and in the captions: corner 3 is
// pinTopLeft in both tables and reads 左上. The three arrays must be reordered together.
constexpr qint32 ClockSettings::*kLiveCorners[] = {&ClockSettings::pinTopRight,
                                                   &ClockSettings::pinBottomRight, &ClockSettings::pinTopLeft,
                                                   &ClockSettings::pinBottomLeft};
constexpr qint32 PendingSettings::*kCorners[] = {
    &PendingSettings::pinTopRight, &PendingSettings::pinBottomRight, &PendingSettings::pinTopLeft,
    &PendingSettings::pinBottomLeft};

// The font size the preview can show: the bar's range.
constexpr int kFontMin = 4;
// setPreviewSize holds the preview within the same two limits, so a stored size outside them
// cannot make it larger or smaller than the bar could.
constexpr int kFontMax = 100;

} // namespace

DisplayPage::DisplayPage(const SettingsPageContext &context, QColorDialog *colourDialog, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet4"), parent), m_colourDialog(colourDialog)
{
    QFrame *panel4 = makePanel(this, "Panel4", QRect(3, 6, 391, 136));
    QGroupBox *groupBox9 =
        makeGroup(panel4, "GroupBox9", QStringLiteral("現在の時刻は・・・"), QRect(24, 26, 349, 62));
    QFrame *panel5 = makePanel(this, "Panel5", QRect(3, 148, 391, 74));
    makeLabel(panel5, "Panel5Caption", QStringLiteral("ポップアップヒントで日付を・・・"), QPoint(8, 6));

    // GroupBox9 stands inside Panel4 but has a button group of its own, so that choosing the 12 or
    // 24-hour form does not deselect the kind of display.
    QWidget *const holders[] = {panel4, groupBox9, panel5};
    QButtonGroup *const groups[] = {makeOptionGroup(this, "Panel4Options"),
                                    makeOptionGroup(this, "GroupBox9Options"),
                                    makeOptionGroup(this, "Panel5Options")};
    for (const BoundControlRow<Holder> &row : kOptionRows) {
        QRadioButton *button = makeRadio(holders[int(row.holder)], row.name, QString::fromUtf16(row.caption),
                                         row.at, groups[int(row.holder)]);
        bindOption(button, row.setting, pending());
        m_options << button;
    }

    m_preTimeSec = makeCheck(groupBox9, "PreTimeSec", QStringLiteral("秒を表示"), QPoint(10, 39));
    m_preTimeMsec = makeCheck(groupBox9, "PreTimeMsec", QStringLiteral("ミリ秒を表示"), QPoint(110, 39));
    // Each of these two handlers may set the other box and so run the other handler; both store
    // the final precision last for that reason.
    connect(m_preTimeSec, &QCheckBox::toggled, this, &DisplayPage::secondsToggled);
    connect(m_preTimeMsec, &QCheckBox::toggled, this, &DisplayPage::millisecondsToggled);

    auto *panel6 = new QFrame(panel5);
    panel6->setObjectName(QStringLiteral("Panel6"));
    panel6->setGeometry(8, 48, 375, 22);
    for (const YmdRow &row : kYmdRows) {
        QCheckBox *box = makeCheck(panel6, row.name, QString::fromUtf16(row.caption), QPoint(row.left, 2));
        bindCheck(box, row.setting, pending());
        m_ymdChecks << box;
    }

    QFrame *vpnl = makePanel(this, "vPNL", QRect(3, 228, 391, 52));
    m_fixView = makeCheck(vpnl, "FixView",
                          QStringLiteral("常に定位置に表示する　（「動き」の設定は、無効になります。）"),
                          QPoint(4, 6));
    connect(m_fixView, &QCheckBox::toggled, this,
            [this](bool ticked) { pending().pinnedToCorner = ticked ? 1 : 0; });
    QButtonGroup *corners = makeOptionGroup(this, "vPNLOptions");
    // The buttons stand 72 pixels apart, at x 8, 80, 152 and 224, and are named fixv1 to fixv4.
    for (int corner = 1; corner <= 4; ++corner) {
        QRadioButton *button = makeRadio(vpnl, nullptr, QString::fromUtf16(kCornerCaptions[corner - 1]),
                                         QPoint(8 + (corner - 1) * 72, 28), corners);
        button->setObjectName(QStringLiteral("fixv%1").arg(corner));
        // A change of corner sends two signals, one from the button going off and one from the
        // button going on. Only the second may store, or the old corner could be written back.
        connect(button, &QRadioButton::toggled, this, [this, corner](bool on) {
            if (on)
                cornerClick(corner);
        });
        m_corners << button;
    }

    QFrame *panel1 = makePanel(this, "Panel1", QRect(3, 286, 391, 40));
    QLabel *small = makeLabel(panel1, "FontSmall", QStringLiteral("小"), QPoint(8, 12));
    // The bar starts after the small label's real width, and the next label after the bar, so a
    // wider dialog font moves them along instead of making them overlap.
    m_fontBar = makeTrackBar(panel1, "FontBar", QRect(small->geometry().right() + 6, 6, 330, 28), kFontMin,
                             kFontMax, 2, 30, QStringLiteral("文字の大きさ"));
    makeLabel(panel1, "FontLarge", QStringLiteral("大"), QPoint(m_fontBar->geometry().right() + 6, 12));
    // A slider sends valueChanged only when its value really changes, so loadShown sets the
    // preview size itself and does not count on this connection.
    connect(m_fontBar, &QSlider::valueChanged, this, &DisplayPage::fontSizeChanged);

    m_colourPreview = new QLabel(QStringLiteral("12:34:56"), this);
    m_colourPreview->setObjectName(QStringLiteral("CLPanel"));
    m_colourPreview->setTextFormat(Qt::PlainText);
    m_colourPreview->setAlignment(Qt::AlignCenter);
    m_colourPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would show the page behind it and the background colour in its
    // palette would not be seen.
    m_colourPreview->setAutoFillBackground(true);
    m_colourPreview->setGeometry(13, 332, 371, 78);
    m_colourPreview->setAccessibleName(QStringLiteral("文字色と背景色と大きさの見本"));
    QFont preview = dialogFont();
    preview.setBold(true);
    m_colourPreview->setFont(preview);
    // The two colour buttons stand at the preview's left edge, over it but not in it, so
    // that they keep the dialog's own look.
    connect(makeButton(this, "Button6", QStringLiteral("文字色"), QRect(17, 336, 60, 33)),
            &QPushButton::clicked, this, [this] { pickColour(QPalette::WindowText); });
    connect(makeButton(this, "Button5", QStringLiteral("背景色"), QRect(17, 373, 60, 33)),
            &QPushButton::clicked, this, [this] { pickColour(QPalette::Window); });
}

// Precondition for the index loops: m_options and m_ymdChecks hold one control per table row, in
// row order.
void DisplayPage::loadControls(const ClockSettings &live)
{
    showOnBar(m_fontBar, live.fontSize);
    // A stored value that no button stands for leaves its group as it is.
    for (qsizetype i = 0; i < m_options.size(); ++i)
        loadOption(m_options[i], kOptionRows[i].setting, live);
    switch (timePrecision(live)) {
    case TimePrecision::Minutes:
        // When seconds were ticked, this runs secondsToggled, which clears the milliseconds box as
        // well and stores 0.
        m_preTimeSec->setChecked(false);
        m_preTimeMsec->setChecked(false);
        break;
    case TimePrecision::Seconds:
        m_preTimeSec->setChecked(true);
        m_preTimeMsec->setChecked(false);
        break;
    case TimePrecision::Milliseconds:
        // Seconds first stores 1, then milliseconds raises it to 2, when both boxes were clear
        // before.
        m_preTimeSec->setChecked(true);
        m_preTimeMsec->setChecked(true);
        break;
    // A value without a known meaning leaves both boxes as they are, rather than being replaced by
    // a guess.
    case TimePrecision::Unknown:
        break;
    }
    for (qsizetype i = 0; i < m_ymdChecks.size(); ++i)
        loadCheck(m_ymdChecks[i], kYmdRows[i].setting, live);
}

void DisplayPage::loadShown(const ClockSettings &live)
{
    // The preview's palette is more than a picture: pickColour takes the dialog's starting colour
    // from it, so both roles have to be set on each load.
    setPreviewColour(QPalette::Window, fromStoredColour(live.backgroundColour));
    setPreviewColour(QPalette::WindowText, fromStoredColour(live.textColour));
    setPreviewSize(live.fontSize);
    // The working corner fields were copied as stored; each corner that is on selects its
    // button, which makes them one corner only: with several on, the last one.
    setCheckByValue(m_fixView, live.pinnedToCorner);
    for (int corner = 1; corner <= 4; ++corner) {
        // Read from the live settings because selecting a button runs cornerClick, which rewrites
        // all four pending fields during the loop. With top right and top left both stored as 1,
        // corner 1 gives 1, 0, 0, 0 and corner 3 then gives 0, 0, 1, 0. A value other than 0 or 1
        // is passed over.
        const qint32 on = live.*kLiveCorners[corner - 1];
        if (on == 0 || on == 1)
            setRadio(m_corners[corner - 1], on == 1);
    }
}

void DisplayPage::secondsToggled(bool ticked)
{
    if (ticked) {
        // When it was millisecondsToggled that ticked this box, it replaces this 1 with 2 straight
        // after.
        pending().timePrecision = 1;
        return;
    }
    // Milliseconds only with seconds.
    m_preTimeMsec->setChecked(false);
    // This has to follow the unticking above, which can run millisecondsToggled and store 1; the 0
    // must be the last value written.
    pending().timePrecision = 0;
}

void DisplayPage::millisecondsToggled(bool ticked)
{
    if (!ticked) {
        // Taking away milliseconds leaves the seconds on, hence 1 and not 0.
        pending().timePrecision = 1;
        return;
    }
    m_preTimeSec->setChecked(true);
    // Stored after the seconds box is ticked, since secondsToggled writes 1 on the way; in the
    // other order the milliseconds would be lost.
    pending().timePrecision = 2;
}

void DisplayPage::cornerClick(int corner)
{
    // All four fields are written, not just the chosen one, so that one corner at most is on.
    // Corner 2 gives 0, 1, 0, 0, which is pinBottomRight.
    for (int n = 1; n <= 4; ++n)
        pending().*kCorners[n - 1] = n == corner ? 1 : 0;
}

void DisplayPage::fontSizeChanged(int position)
{
    pending().fontSize = position;
    setPreviewSize(pending().fontSize);
}

void DisplayPage::pickColour(QPalette::ColorRole role)
{
    // A colour goes into the working copy only when the user confirms it.
    askColour(m_colourDialog, m_colourPreview->palette().color(role), this,
              [this, role](const QColor &colour) { colourPicked(role, colour); });
}

void DisplayPage::colourPicked(QPalette::ColorRole role, const QColor &colour)
{
    (role == QPalette::Window ? pending().backgroundColour : pending().textColour) = toStoredColour(colour);
    // The preview takes the new colour after it is stored, so reopening the dialog starts from the
    // last confirmed colour.
    setPreviewColour(role, colour);
}

void DisplayPage::setPreviewColour(QPalette::ColorRole role, const QColor &colour)
{
    // The palette is copied, changed in one role and set again, which keeps the other colour as it
    // was.
    QPalette palette = m_colourPreview->palette();
    palette.setColor(role, colour);
    m_colourPreview->setPalette(palette);
}

void DisplayPage::setPreviewSize(qint32 points)
{
    QFont font = m_colourPreview->font();
    // Only the preview is limited: a stored 150 is shown at 100 points and a stored 2 at 4, while
    // the setting itself is not changed here.
    font.setPointSize(qBound(kFontMin, points, kFontMax));
    m_colourPreview->setFont(font);
}

} // namespace ravix
