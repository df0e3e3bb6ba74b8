/*
 * Lets the user choose when the clock chimes and which sound each chime has, with one grid row for
 * the common sound and one for each hourly slot. The row number ties everything together: it
 * indexes the table, the panels and the file cells, and soundOf turns it into the settings behind
 * the row. A click on a row's three cells tries its sound, switches between beep and file, or,
 * when doubled, loads a file. Changes go into the pending settings and showSound then redraws the
 * row from them. Whether single hours have their own sounds decides which cells are enabled, and
 * panelClick takes its permission from that.
 */
#include "hourlychimepage.h"

#include "clicklabel.h"
#include "pagecontrols.h"
#include "settingmeanings.h"
#include "soundchoice.h"
#include "timeedits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <iterator>

namespace ravix {

namespace {

// The sound rows: row 0 serves every chime while the sounds are not per hour; rows 1..24
// are the hours (24 is midnight) and row 25 the set time, as the hourly sound slots.
struct SoundRow
{
    // The first and last members are object names; the caption is shown on the try label and also
    // begins the accessible names of the row's other two cells.
    const char *tryLabel;
    const char16_t *caption;
    const char *cell;
};
// The position in this table is the row number and so the slot number, which is why the set time
// has to stay last, after 24時.
constexpr SoundRow kSoundRows[] = {
    {"StaticText7", u"通常", "norm"}, {"StaticText8", u"１時", "u1"},     {"StaticText9", u"２時", "u2"},
    {"StaticText10", u"３時", "u3"},  {"StaticText11", u"４時", "u4"},    {"StaticText12", u"５時", "u5"},
    {"StaticText13", u"６時", "u6"},  {"StaticText14", u"７時", "u7"},    {"StaticText15", u"８時", "u8"},
    {"StaticText16", u"９時", "u9"},  {"StaticText17", u"10時", "u10"},   {"StaticText18", u"11時", "u11"},
    {"StaticText19", u"12時", "u12"}, {"StaticText21", u"13時", "u13"},   {"StaticText23", u"14時", "u14"},
    {"StaticText22", u"15時", "u15"}, {"StaticText24", u"16時", "u16"},   {"StaticText25", u"17時", "u17"},
    {"StaticText26", u"18時", "u18"}, {"StaticText27", u"19時", "u19"},   {"StaticText28", u"20時", "u20"},
    {"StaticText29", u"21時", "u21"}, {"StaticText30", u"22時", "u22"},   {"StaticText31", u"23時", "u23"},
    {"StaticText32", u"24時", "u24"}, {"StaticText20", u"指定", "sitei"},
};
// The assertion below stops the build when the table and the number of slots part ways, as the
// loops over rows would otherwise read past its end.
constexpr int kRowCount = 1 + kHourlySlotCount;
static_assert(std::size(kSoundRows) == kRowCount);

// The sound a row edits: row 0 the one hourly sound, row n hourly slot n.
SoundSetting soundOf(int row)
{
    // What is returned names the fields and holds no values, so the same result can be applied to
    // the pending settings at any later time.
    if (row == 0)
        return {&ClockSettings::hourlyUsesFile, &ClockSettings::hourlySoundPath,
                &PendingSettings::hourlyUsesFile, &PendingSettings::hourlySoundPath};
    return hourlySlotSound(row);
}

// The frequency buttons, for the stored hourly chime 0..5 (see HourlyChime).
constexpr const char16_t *kFrequencyCaptions[] = {u"鳴らさない", u"１時間ごと",   u"３時間ごと",
                                                  u"６時間ごと", u"１２時間ごと", u"指定した時間"};
// The last button has a line to itself because the three set-time edits follow on its right.
constexpr QPoint kFrequencyPlaces[] = {{8, 8}, {128, 8}, {248, 8}, {8, 30}, {128, 30}, {8, 52}};

// The set-time edits: the field each stores its text in, and its unit.
struct SetTimeRow
{
    const char *name;
    const char16_t *unit;
    // The pending field is a text, so whatever is typed can be stored before it is checked.
    QString PendingSettings::*field;
};
// The index in this table is the `part` of leaveSetTime, where 0 is treated as the hour, and
// loadControls fills the edits in the same order.
constexpr SetTimeRow kSetTimeRows[] = {
    {"ARh", u"時", &PendingSettings::setTimeHour},
    {"ARm", u"分", &PendingSettings::setTimeMinute},
    {"ARs", u"秒", &PendingSettings::setTimeSecond},
};

// The grid: two columns of 13 rows; in each, the try label, the panel and the file cell.
constexpr int kRowPitch = 18;
constexpr int kRowHeight = 17;
constexpr int kColumnWidth = 182;
constexpr int kLabelWidth = 36;
constexpr int kPanelLeft = kLabelWidth + 2;
// The cell begins at 38 + 17 + 2 = 57 pixels in its column, which leaves it 182 - 57 - 4 = 121
// pixels of width.
constexpr int kCellLeft = kPanelLeft + kRowHeight + 2;
constexpr int kCellWidth = kColumnWidth - kCellLeft - 4;

// Row 0 and 1..12 in the left column, row 25 and 13..24 in the right one.
QPoint placeOf(int row)
{
    // The result is the column in x and the line in y, not pixels; the constructor multiplies them
    // by the column width and the row pitch.
    if (row == 0)
        return {0, 0};
    if (row <= 12)
        return {0, row};
    if (row == 25)
        return {1, 0};
    return {1, row - 12};
}

const QColor kAqua(0, 255, 255);
const QColor kRed(255, 0, 0);

ClickLabel *makeWhiteText(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new ClickLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(place);
    // Needed for the white background to be painted at all.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // Black while it can be used; a disabled cell keeps the desktop's greyed text.
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// The three-colour legend under the grid, each text joined by lines to the column of
// every row that it explains.
class Legend final : public QWidget
{
public:
    Legend(QWidget *parent, const QRect &place) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SoundLegend"));
        setGeometry(place);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        struct Line
        {
            QString text;
            QColor textColour;
            QColor lineColour;
            int x; // in a column
        };
        // The column lines on the left stand at x 90, 59 and 31 from the first text to the last.
        // The longer a line, the further left it runs, so none of them crosses a line leading to a
        // text there.
        const Line lines[] = {
            {QStringLiteral("ダブルクリックで、ファイルを読み込みます"), QColor(255, 0, 0), QColor(255, 0, 0),
             kCellLeft + 20},
            {QStringLiteral("一般の警告音か、指定したWAVEかを選択"), QColor(0, 128, 0), QColor(0, 255, 0),
             kPanelLeft + kRowHeight / 2},
            {QStringLiteral("クリックで、試聴できます"), QColor(0, 0, 255), QColor(0, 0, 255),
             kLabelWidth / 2},
        };
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int textLeft = 110;
        for (int i = 0; i < 3; ++i) {
            const Line &line = lines[i];
            // The middle of text i, so that the line across meets the text at half its height.
            const int y = 8 + i * 17 + metrics.height() / 2;
            painter.setPen(line.lineColour);
            const int columns[] = {kGridLeft + line.x, kGridLeft + kColumnWidth + line.x};
            for (int x : columns)
                painter.drawLine(x, 0, x, y);
            painter.drawLine(columns[0], y, textLeft - 4, y);
            const int textRight = textLeft + metrics.horizontalAdvance(line.text);
            // When the right column's line falls inside or before the text's end there is nothing
            // to join, and the vertical line simply ends at this height.
            if (columns[1] > textRight)
                painter.drawLine(textRight + 4, y, columns[1], y);
        }
        // The texts over the lines that cross them.
        for (int i = 0; i < 3; ++i) {
            const Line &line = lines[i];
            const QRect box(textLeft - 2, 8 + i * 17, metrics.horizontalAdvance(line.text) + 4,
                            metrics.height());
            // The filled box wipes out the lines drawn through the text in the first pass, which
            // is why the texts need a second pass.
            painter.fillRect(box, palette().color(QPalette::Window));
            painter.setPen(line.textColour);
            painter.drawText(box, Qt::AlignCenter, line.text);
        }
    }

public:
    // The sum of the group's left edge 3, the panel's 6 and the first column's 4. It holds because
    // the legend itself begins at x 0 of the page; move any of these and the lines miss their
    // columns.
    static constexpr int kGridLeft = 13; // where the grid's columns begin, in the legend
};

} // namespace

HourlyChimePage::HourlyChimePage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet3"), parent)
{
    QButtonGroup *frequency = makeOptionGroup(this, "ARMOptions");
    for (int value = 0; value < 6; ++value) {
        QRadioButton *button =
            makeRadio(this, QStringLiteral("ARM%1").arg(value + 1).toLatin1().constData(),
                      QString::fromUtf16(kFrequencyCaptions[value]), kFrequencyPlaces[value], frequency);
        // The button that goes off also sends toggled, and its value must not be stored.
        connect(button, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on)
                pending().hourlyChime = value;
        });
        m_frequency << button;
    }
    int left = m_frequency[5]->geometry().right() + 10;
    for (int part = 0; part < 3; ++part) {
        const SetTimeRow &row = kSetTimeRows[part];
        const QString unit = QString::fromUtf16(row.unit);
        QLineEdit *edit = makeEdit(this, row.name, QRect(left, 50, 30, 22), unit);
        // The captured reference is to an entry of the static table, which outlives the loop; a
        // reference to a local copy would dangle.
        connect(edit, &QLineEdit::textChanged, this,
                [this, &row](const QString &text) { pending().*row.field = text; });
        onLeave(edit, [this, part] { leaveSetTime(part); });
        m_setTime << edit;
        QLabel *label =
            makeLabel(this, (QByteArray(row.name) + "Unit").constData(), unit, QPoint(left + 33, 54));
        left = label->geometry().right() + 8;
    }

    m_hourCheck =
        makeCheck(this, "HourCheck", QStringLiteral("時間ごとに異なるＷＡＶＥを使う"), QPoint(8, 78));
    connect(m_hourCheck, &QCheckBox::toggled, this, &HourlyChimePage::perSlotSoundsToggled);

    // 13 rows of 18 pixels and 6 for the margins make 240.
    const int gridHeight = 13 * kRowPitch + 6;
    QGroupBox *group = makeGroup(this, "SoundGroup", QString(), QRect(3, 98, 387, gridHeight + 16));
    QFrame *grid = makePanel(group, "SoundPanel", QRect(6, 8, 2 * kColumnWidth + 8, gridHeight));
    grid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (int row = 0; row < kRowCount; ++row) {
        const SoundRow &r = kSoundRows[row];
        const QPoint place = placeOf(row);
        const int x = 4 + place.x() * kColumnWidth;
        const int y = 3 + place.y() * kRowPitch;
        const QString caption = QString::fromUtf16(r.caption);
        ClickLabel *tryLabel = makeWhiteText(grid, r.tryLabel, caption, QRect(x, y, kLabelWidth, kRowHeight));
        tryLabel->setAlignment(Qt::AlignCenter);
        // The try label is not switched off with the file cell, so a row's sound can be heard even
        // while the row is not in use.
        connect(tryLabel, &ClickLabel::clicked, this, [this, row] { trySoundOf(row); });

        auto *panel = new ClickLabel(grid);
        panel->setObjectName(QStringLiteral("P%1").arg(row));
        panel->setGeometry(x + kPanelLeft, y, kRowHeight, kRowHeight);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(3);
        panel->setAutoFillBackground(true);
        QPalette aqua = panel->palette();
        aqua.setColor(QPalette::Window, kAqua);
        panel->setPalette(aqua);
        panel->setAccessibleName(caption + QStringLiteral(" の音の種類"));
        connect(panel, &ClickLabel::clicked, this, [this, row] { panelClick(row); });
        m_panels << panel;

        ClickLabel *cell =
            makeWhiteText(grid, r.cell, QString(), QRect(x + kCellLeft, y, kCellWidth, kRowHeight));
        cell->setAccessibleName(caption + QStringLiteral(" のファイル"));
        // Qt sends no mouse events to a disabled widget, so a row out of use cannot load a file.
        // The panel stays enabled, and panelClick has to test for this itself.
        connect(cell, &ClickLabel::doubleClicked, this, [this, row] { chooseSoundOf(row); });
        m_cells << cell;
    }

    const int legendTop = group->geometry().bottom() + 1;
    new Legend(this, QRect(0, legendTop, 393, 62));
}

void HourlyChimePage::loadControls(const ClockSettings &live)
{
    // The stored number is used as an index below, so an unknown one must not get that far; the
    // buttons then stay as they are.
    if (hourlyChime(live) != HourlyChime::Unknown)
        setRadio(m_frequency[live.hourlyChime], true);
    m_setTime[0]->setText(live.setTimeHour);
    m_setTime[1]->setText(live.setTimeMinute);
    m_setTime[2]->setText(live.setTimeSecond);
}

void HourlyChimePage::loadShown(const ClockSettings &live)
{
    // The rows are drawn from the pending settings, not from `live`, so those have to be filled
    // before this is called.
    for (int row = 0; row < kRowCount; ++row)
        showSound(row);
    // Called directly because setting the box to the state it already has sends no toggled signal,
    // and the cells would then keep their old state.
    enableSoundCells();
    setCheckByValue(m_hourCheck, live.perSlotSounds);
}

void HourlyChimePage::leaveSetTime(int part)
{
    QLineEdit *edit = m_setTime[part];
    const std::optional<QString> left =
        part == 0 ? leaveSetHour(edit->text()) : leaveSetMinuteOrSecond(edit->text());
    // The text stays in the edit as typed, and in the pending field as well, since nothing is set
    // here.
    if (!left) {
        tellNotWhole(window(), edit->text());
        return;
    }
    // Setting the corrected text stores it too, through the textChanged handler.
    edit->setText(*left);
}

void HourlyChimePage::perSlotSoundsToggled(bool ticked)
{
    // Has to be written first, as enableSoundCells reads it from the pending settings.
    pending().perSlotSounds = ticked ? 1 : 0;
    enableSoundCells();
}

void HourlyChimePage::enableSoundCells()
{
    const qint32 perSlot = pending().perSlotSounds;
    if (perSlot != 0 && perSlot != 1)
        return;
    // With 0 only row 0 is enabled, with 1 every row except row 0: for row 5 and perSlot 1 both
    // comparisons are false, so they are equal and the cell is enabled.
    for (int row = 0; row < kRowCount; ++row)
        m_cells[row]->setEnabled((row == 0) == (perSlot == 0));
}

void HourlyChimePage::showSound(int row)
{
    const SoundSetting sound = soundOf(row);
    const qint32 flag = sound.flag.of(pending());
    // With any other flag the row keeps its present look, and panelClick will not change the flag
    // either.
    if (flag != 0 && flag != 1)
        return;
    ClickLabel *panel = m_panels[row];
    panel->setFrameShadow(flag == 1 ? QFrame::Sunken : QFrame::Raised);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, flag == 1 ? kRed : kAqua);
    panel->setPalette(palette);
    // The beep text only covers the path on the page; the pending path is kept, so switching back
    // to the file shows it again.
    m_cells[row]->setText(flag == 1 ? sound.path.of(pending()) : beepText());
}

void HourlyChimePage::panelClick(int row)
{
    // The file cell's state stands for the whole row: a row out of use must not have its kind of
    // sound changed.
    if (!m_cells[row]->isEnabled())
        return;
    // A reference, so that the assignment below changes the pending settings themselves, from
    // which showSound then reads.
    qint32 &flag = soundOf(row).flag.of(pending());
    if (flag != 0 && flag != 1)
        return;
    // Turns 0 into 1 and 1 into 0; the test above is what keeps other values from being turned
    // into something new.
    flag = 1 - flag;
    showSound(row);
}

void HourlyChimePage::trySoundOf(int row)
{
    trySound(context(), soundOf(row));
}

void HourlyChimePage::chooseSoundOf(int row)
{
    // The redraw is handed over as a callback, so the row is shown again when loadSound calls it
    // and not merely because the user double-clicked.
    loadSound(context(), this, soundOf(row), [this, row] { showSound(row); });
}

} // namespace ravix
