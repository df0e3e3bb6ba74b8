/*
 * Sets how the clock's window looks and takes the mouse, and when the chimes keep silent. Two
 * constant tables describe the check boxes and the quiet-hour edits; the constructor builds the
 * controls from them, and later loading and lookup use the same row indexes. Changes by the user
 * go into the working copy, while the live settings are only read here. loadControls() must run
 * before loadShown(), which takes the opacity text from the bar. commitQuestion() supplies a
 * warning for the one choice that could leave the user without the clock's menu.
 */
#include "desktoppage.h"

#include "notificationarea.h"
#include "pagecontrols.h"
#include "settingmeanings.h"
#include "storedcolour.h"
#include "timeedits.h"
#include "windowsystem.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace ravix {

namespace {

// The page's two panels: how the window looks and takes the mouse, and when the chimes
// keep silent.
enum class Holder
{
    // The values index the holders array in the constructor, so both must keep the same order.
    Window,
    Quiet
};

// Each box switches one field between 0 and 1.
struct BoxRow
{
    const char *name;
    const char16_t *caption;
    Holder holder;
    // Relative to the panel that holds the box, not to the page.
    QPoint at;
    // Pairs the live field with its counterpart in the working copy, so that one row serves both
    // loading and editing.
    BoundSetting setting;
};
// clang-format off
constexpr BoxRow kBoxRows[] = {
    {"ClearBackground", u"背景を透明にする", Holder::Window, {8, 62}, {&ClockSettings::clearBackground, &PendingSettings::clearBackground}},
    {"Outline", u"文字の縁取り", Holder::Window, {8, 88}, {&ClockSettings::outline, &PendingSettings::outline}},
    {"FadeUnderPointer", u"ポインタが重なったら薄くする", Holder::Window, {8, 114}, {&ClockSettings::fadeUnderPointer, &PendingSettings::fadeUnderPointer}},
    {"ClickThrough", u"マウス操作を透過する", Holder::Window, {8, 140}, {&ClockSettings::clickThrough, &PendingSettings::clickThrough}},
    {"QuietHours", u"時報を鳴らさない時間帯", Holder::Quiet, {8, 8}, {&ClockSettings::quietHours, &PendingSettings::quietHours}},
    {"QuietWhileFullScreen", u"全画面表示のウィンドウがある間は鳴らさない", Holder::Quiet, {8, 64}, {&ClockSettings::quietWhileFullScreen, &PendingSettings::quietWhileFullScreen}},
};
// clang-format on

// The ends of the quiet hours, in the order they stand on their line: each edit keeps its
// text in its field of the working copy, followed by its unit.
struct QuietEditRow
{
    const char *name;
    const char16_t *unit;
    const char16_t *readAs; // for screen readers
    // Selects the hour or the minute rules for showing and checking the text, and the width of the
    // gap after the unit.
    bool hour;
    qint32 ClockSettings::*live;
    // The working copy keeps text where the live field is a number, so an unfinished entry can
    // stay there until it is checked.
    WholeOrText PendingSettings::*pending;
};
// clang-format off
constexpr QuietEditRow kQuietEditRows[] = {
    {"QuietFromHour", u"時", u"始まりの時", true, &ClockSettings::quietFromHour, &PendingSettings::quietFromHour},
    {"QuietFromMinute", u"分から", u"始まりの分", false, &ClockSettings::quietFromMinute, &PendingSettings::quietFromMinute},
    {"QuietToHour", u"時", u"終わりの時", true, &ClockSettings::quietToHour, &PendingSettings::quietToHour},
    {"QuietToMinute", u"分まで", u"終わりの分", false, &ClockSettings::quietToMinute, &PendingSettings::quietToMinute},
};
// clang-format on

} // namespace

DesktopPage::DesktopPage(const SettingsPageContext &context, QColorDialog *colourDialog, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet9"), parent), m_colourDialog(colourDialog)
{
    QFrame *windowPanel = makePanel(this, "WindowPanel", QRect(3, 6, 391, 190));
    QFrame *quietPanel = makePanel(this, "QuietPanel", QRect(3, 202, 391, 112));
    // Indexed by Holder: Window is element 0 and Quiet element 1.
    QWidget *const holders[] = {windowPanel, quietPanel};

    QLabel *opacity = makeLabel(windowPanel, "OpacityCaption", QStringLiteral("不透明度"), QPoint(8, 14));
    m_opacityBar = makeTrackBar(windowPanel, "OpacityBar", QRect(opacity->geometry().right() + 8, 8, 240, 28),
                                kOpacityMinPercent, kOpacityMaxPercent, 10, kOpacityMaxPercent,
                                QStringLiteral("不透明度"));
    m_opacityValue = makeLabel(windowPanel, "OpacityValue", QStringLiteral("100 %"),
                               QPoint(m_opacityBar->geometry().right() + 8, 14));
    m_opacityValue->setAccessibleName(QStringLiteral("不透明度の値"));
    // Reserves the width of "100 %", so that the label need not change size as the bar moves
    // between two and three digits.
    m_opacityValue->setMinimumWidth(m_opacityValue->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    // Connected after the value label is made, since opacityChanged() writes to that label.
    connect(m_opacityBar, &QSlider::valueChanged, this, &DesktopPage::opacityChanged);
    m_opacityNote = new QLabel(windowPanel);
    m_opacityNote->setObjectName(QStringLiteral("OpacityNote"));
    m_opacityNote->setTextFormat(Qt::PlainText);
    m_opacityNote->setWordWrap(true);
    m_opacityNote->setGeometry(8, 38, 375, 20);
    m_opacityNote->setAccessibleName(QStringLiteral("不透明度についてのお知らせ"));

    for (const BoxRow &row : kBoxRows) {
        QCheckBox *box =
            makeCheck(holders[int(row.holder)], row.name, QString::fromUtf16(row.caption), row.at);
        bindCheck(box, row.setting, pending());
        // m_boxes follows the order of kBoxRows. The constructor picks boxes by number below, so
        // inserting or moving a table row means correcting those numbers as well.
        m_boxes << box;
    }

    // Row 1 of the table is Outline; the colour button and its sample are placed to the right of
    // this box.
    QCheckBox *outlineBox = m_boxes[1];
    auto *outlineColour = new QPushButton(QStringLiteral("縁取りの色"), windowPanel);
    outlineColour->setObjectName(QStringLiteral("OutlineColourButton"));
    // The width comes from the caption in the current font; the height is fixed at 25 for the
    // centring below.
    outlineColour->resize(outlineColour->sizeHint().width() + 8, 25);
    // With a height of 25, a top 12 above the box's middle puts the button's middle on the same
    // line. The sample, 21 high and 2 lower, is centred on it too.
    outlineColour->move(outlineBox->geometry().right() + 16, outlineBox->geometry().center().y() - 12);
    connect(outlineColour, &QPushButton::clicked, this, &DesktopPage::pickOutlineColour);
    m_outlineSample = new QLabel(windowPanel);
    m_outlineSample->setObjectName(QStringLiteral("OutlineColourSample"));
    m_outlineSample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint its own background, and the Window colour set by
    // showOutlineColour() would not be seen.
    m_outlineSample->setAutoFillBackground(true);
    m_outlineSample->setGeometry(outlineColour->geometry().right() + 8, outlineColour->y() + 2, 40, 21);
    m_outlineSample->setAccessibleName(QStringLiteral("縁取りの色の見本"));

    // Row 3 of the table is ClickThrough; the note stands just under it, indented by 20.
    QCheckBox *clickThrough = m_boxes[3];
    makeLabel(windowPanel, "ClickThroughNote",
              QStringLiteral("透過中も ravix --settings でこの設定画面を開けます"),
              QPoint(clickThrough->x() + 20, clickThrough->geometry().bottom() + 4));

    // The quiet hours' ends on one line under their box, each edit followed by its unit.
    int left = 28;
    // Places the edits from left to right: the first is at 28 and 30 wide, its unit starts at 62,
    // and the next edit follows from where that unit really ends, so the line adapts to the font.
    for (qsizetype i = 0; i < std::ssize(kQuietEditRows); ++i) {
        const QuietEditRow &row = kQuietEditRows[i];
        const QString unit = QString::fromUtf16(row.unit);
        QLineEdit *edit =
            makeEdit(quietPanel, row.name, QRect(left, 32, 30, 22), QString::fromUtf16(row.readAs));
        // The reference to row stays valid because the table is constant and static. Text is
        // stored at every change, also while it is incomplete; leaveQuietEdit() does the checking.
        connect(edit, &QLineEdit::textChanged, this,
                [this, &row](const QString &text) { pending().*row.pending = WholeOrText(text); });
        onLeave(edit, [this, i] { leaveQuietEdit(i); });
        m_quietEdits << edit;
        QLabel *label =
            makeLabel(quietPanel, (QByteArray(row.name) + "Unit").constData(), unit, QPoint(left + 34, 36));
        // A small gap of 6 after an hour keeps it with its minute; 16 after a minute sets the
        // start apart from the end.
        left = label->geometry().right() + (row.hour ? 6 : 16);
    }
    makeLabel(quietPanel, "QuietNote", QStringLiteral("タイマーの終了は、いつでも鳴ります。"), QPoint(8, 88));

    // Tab goes down the page: the quiet hours' edits follow their box.
    setTabOrder(m_boxes[4], m_quietEdits.first());
    setTabOrder(m_quietEdits.last(), m_boxes[5]);
}

void DesktopPage::loadControls(const ClockSettings &live)
{
    showOnBar(m_opacityBar, live.opacityPercent);
    // Relies on m_boxes and kBoxRows having the same order, as the constructor made them.
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        loadCheck(m_boxes[i], kBoxRows[i].setting, live);
}

void DesktopPage::loadShown(const ClockSettings &live)
{
    // Read from the bar, not from the live settings, so the text agrees with the slider even where
    // a stored percentage lies outside its range and the slider limits it.
    m_opacityValue->setText(QStringLiteral("%1 %").arg(m_opacityBar->value()));
    // Asked at each activation: a compositor may have started or stopped meanwhile.
    m_opacityNote->setText(
        context().services.windowSystem().compositorRuns(window())
            ? QString()
            : QStringLiteral("ウィンドウを合成する環境でないため、不透明度は変わりません"));
    showOutlineColour(live.outlineColour);
    for (qsizetype i = 0; i < m_quietEdits.size(); ++i) {
        const QuietEditRow &row = kQuietEditRows[i];
        const qint32 value = live.*row.live;
        // Where this changes an edit's text, textChanged also puts the new text into the working
        // copy.
        m_quietEdits[i]->setText(row.hour ? quietHourText(value) : quietMinuteText(value));
    }
}

QString DesktopPage::commitQuestion() const
{
    const SharedState &state = context().state;
    // Asks only when click-through is about to be switched on and no notification area is there.
    // With 1 in the working copy, 0 live and no area, the question is returned; if it is live
    // already, or an area is present, the empty text means there is nothing to ask.
    if (state.pending.clickThrough != 1 || clickThrough(state.settings) ||
        context().services.notificationArea().present())
        return {};
    return QStringLiteral("マウス操作を透過すると、時計はクリックもドラッグもホイールも受け付けなくなり、"
                          "メニューも開けなくなります。\n"
                          "この環境には通知領域がないため、アイコンのメニューから元に戻すこともできません。"
                          "元に戻すには、端末で ravix --settings を実行して設定を開いてください。\n\n"
                          "マウス操作を透過しますか？");
}

QWidget *DesktopPage::editFor(const QString &field) const
{
    // Here the field's name is the edit's own name: "QuietToHour" gives element 2. Any other name
    // gives nullptr.
    for (qsizetype i = 0; i < m_quietEdits.size(); ++i)
        if (field == QLatin1String(kQuietEditRows[i].name))
            return m_quietEdits[i];
    return nullptr;
}

void DesktopPage::opacityChanged(int position)
{
    // Every movement of the bar reaches the working copy at once, and the live opacity is not
    // touched here.
    pending().opacityPercent = position;
    m_opacityValue->setText(QStringLiteral("%1 %").arg(position));
}

void DesktopPage::pickOutlineColour()
{
    // A colour goes into the working copy only when the user confirms it.
    askColour(m_colourDialog, fromStoredColour(pending().outlineColour), this, [this](const QColor &colour) {
        pending().outlineColour = toStoredColour(colour);
        // The sample is drawn from the stored value and not from the picked colour, so it shows
        // what the working copy really holds after the conversion.
        showOutlineColour(pending().outlineColour);
    });
}

void DesktopPage::showOutlineColour(qint32 stored)
{
    QPalette palette = m_outlineSample->palette();
    // Sets the role that the label fills its background with; the sample is a plain label without
    // text. The working copy is left alone, so loading can use this as well.
    palette.setColor(QPalette::Window, fromStoredColour(stored));
    m_outlineSample->setPalette(palette);
}

void DesktopPage::leaveQuietEdit(qsizetype row)
{
    QLineEdit *edit = m_quietEdits[row];
    const std::optional<QString> left =
        kQuietEditRows[row].hour ? leaveQuietHour(edit->text()) : leaveQuietMinute(edit->text());
    // On refusal the edit and the working copy keep the text as typed, and the message quotes it,
    // so the user can correct it rather than start again.
    if (!left) {
        tellNotWhole(window(), edit->text());
        return;
    }
    // Shows the text as the check returned it, which may differ from what was typed; the change
    // reaches the working copy through textChanged.
    edit->setText(*left);
}

} // namespace ravix
