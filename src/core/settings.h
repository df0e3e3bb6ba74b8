// The clock's records: the live settings, the settings dialog's working copy and the
// registered programs. The stored fields of the first two are generated from the tables
// in settingsfields.h.
#pragma once

#include "settingsfields.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <variant>

namespace ravix {

// An hourly sound slot (the stored values HourWave n and HourUse n): slots 1..23 are the
// hours, 24 midnight and 25 the set time.
struct HourlySlot
{
    QString soundPath;   // its WAVE file
    qint32 usesFile = 0; // the sound source, see soundSource(): at first the warning beep

    bool operator==(const HourlySlot &) const = default;
};

constexpr int kHourlySlotCount = 25;
constexpr int kMidnightSlot = 24;
constexpr int kSetTimeSlot = 25;
// Slots are numbered 1..25; slot n is element n - 1.
using HourlySlots = std::array<HourlySlot, kHourlySlotCount>;

// Slot n (1..25) of the live settings or of the working copy.
template<typename Record> auto &hourlySlot(Record &record, int slot)
{
    Q_ASSERT(slot >= 1 && slot <= kHourlySlotCount);
    return record.hourlySlots[size_t(slot - 1)];
}

// The clock window's stored position (the values Wx and Wy), kept beside the settings.
struct WindowPos
{
// clang-format off
#define RAVIX_POS_MEMBER_Pos(name, def) qint32 name = def;
#define RAVIX_POS_MEMBER_Int(name, def)
#define RAVIX_POS_MEMBER_Colour(name, def)
#define RAVIX_POS_MEMBER_Number(name, def)
#define RAVIX_POS_MEMBER_SlotPath(name, def)
#define RAVIX_POS_MEMBER_SlotUse(name, def)
#define RAVIX_POS_MEMBER_Text(name, def)
#define RAVIX_X(kind, stored, name, def) RAVIX_POS_MEMBER_##kind(name, def)
    RAVIX_SETTING_VALUES(RAVIX_X)
#undef RAVIX_X
    // clang-format on
    bool operator==(const WindowPos &) const = default;
};

// The live settings: one field per stored value of every key, named for what it holds, the 25 hourly
// sound slots, and the derived set-time text that the set-time chime compares with the
// time of day.
struct ClockSettings
{
// clang-format off
#define RAVIX_CLOCK_MEMBER_Int(name, def) qint32 name = def;
#define RAVIX_CLOCK_MEMBER_Colour(name, def) qint32 name = def;
#define RAVIX_CLOCK_MEMBER_Number(name, def) qint32 name = def;
#define RAVIX_CLOCK_MEMBER_SlotPath(name, def)
#define RAVIX_CLOCK_MEMBER_SlotUse(name, def)
#define RAVIX_CLOCK_MEMBER_Text(name, def) QString name = QStringLiteral(def);
#define RAVIX_CLOCK_MEMBER_Pos(name, def)
#define RAVIX_X(kind, stored, name, def) RAVIX_CLOCK_MEMBER_##kind(name, def)
    RAVIX_SETTING_VALUES(RAVIX_X)
#undef RAVIX_X
    // clang-format on
    HourlySlots hourlySlots;

    // setTimeHour ":" setTimeMinute ":" setTimeSecond, rebuilt after a load and at every commit.
    QString setTimeText = QStringLiteral("0:00:00");
    void rebuildSetTimeText()
    {
        setTimeText = setTimeHour + u':' + setTimeMinute + u':' + setTimeSecond;
    }

    bool operator==(const ClockSettings &) const = default;
};

// A number field of the working copy: a whole number, or the text of its edit box
// after the user typed into it.
class WholeOrText
{
public:
    WholeOrText(qint32 value = 0) : m_value(value) {}
    WholeOrText(QString text) : m_value(std::move(text)) {}

    bool isText() const { return std::holds_alternative<QString>(m_value); }
    // The whole number, or nothing when the text is not a decimal whole number.
    std::optional<qint32> toWhole() const;
    QString toText() const;

    bool operator==(const WholeOrText &) const = default;

private:
    std::variant<qint32, QString> m_value;
};

// The settings dialog's working copy. It has no position and no derived set-time text.
struct PendingSettings
{
// clang-format off
#define RAVIX_PENDING_MEMBER_Int(name, def) qint32 name = def;
#define RAVIX_PENDING_MEMBER_Colour(name, def) qint32 name = def;
#define RAVIX_PENDING_MEMBER_Number(name, def) WholeOrText name = def;
#define RAVIX_PENDING_MEMBER_SlotPath(name, def)
#define RAVIX_PENDING_MEMBER_SlotUse(name, def)
#define RAVIX_PENDING_MEMBER_Text(name, def) QString name = QStringLiteral(def);
#define RAVIX_PENDING_MEMBER_Pos(name, def)
#define RAVIX_X(kind, stored, name, def) RAVIX_PENDING_MEMBER_##kind(name, def)
    RAVIX_SETTING_VALUES(RAVIX_X)
#undef RAVIX_X
    // clang-format on
    HourlySlots hourlySlots;

    bool operator==(const PendingSettings &) const = default;
};

enum class ValueKind
{
    Int,
    Colour,
    Number,
    Text,
    Pos
};

// Where a value of the kind T lives in a record: in a field of its own, or in a field of
// one of the record's hourly slots.
template<typename Record, typename T> struct FieldPlace
{
    constexpr FieldPlace() = default;
    constexpr FieldPlace(T Record::*own) : field(own) {}
    constexpr FieldPlace(int slotNumber, T HourlySlot::*inSlot) : slot(slotNumber), slotField(inSlot) {}

    T &of(Record &record) const { return slot ? hourlySlot(record, slot).*slotField : record.*field; }
    const T &of(const Record &record) const
    {
        return slot ? hourlySlot(record, slot).*slotField : record.*field;
    }

    T Record::*field = nullptr;
    int slot = 0; // 1..25 for a value of an hourly slot
    T HourlySlot::*slotField = nullptr;
};

// One row of the stored-value table, with the places of the value in each record.
struct SettingField
{
    const char *name;
    ValueKind kind;
    FieldPlace<ClockSettings, qint32> clockInt;
    FieldPlace<ClockSettings, QString> clockText;
    qint32 WindowPos::*pos;
    FieldPlace<PendingSettings, qint32> pendingInt;
    WholeOrText PendingSettings::*pendingNumber;
    FieldPlace<PendingSettings, QString> pendingText;

    QString valueName() const { return QString::fromLatin1(name); }
};

// Every stored value of the settings: the main key's, then the desktop key's.
std::span<const SettingField> settingFields();
// The 101 values of the main key in their stored order.
std::span<const SettingField> mainKeyFields();
// The values of the desktop key in their stored order.
std::span<const SettingField> desktopKeyFields();

// Walks the fields that the live settings and the working copy share (all but the
// position) in the stored order, the main key's and then the desktop key's, handing each
// one's two places to a visitor by its kind: `number` for a number field (a whole number
// live, a WholeOrText in the working copy), `same` for every other (an int or a text on
// both sides). Either record may be const.
template<typename Live, typename Pending, typename Same, typename Number>
void forEachSharedField(Live &live, Pending &pending, Same &&same, Number &&number)
{
    for (const SettingField &f : settingFields()) {
        switch (f.kind) {
        case ValueKind::Int:
        case ValueKind::Colour:
            same(f.clockInt.of(live), f.pendingInt.of(pending));
            break;
        case ValueKind::Number:
            number(f.clockInt.of(live), pending.*f.pendingNumber);
            break;
        case ValueKind::Text:
            same(f.clockText.of(live), f.pendingText.of(pending));
            break;
        case ValueKind::Pos:
            break;
        }
    }
}

// Fills the working copy from the live settings (every field of the working copy).
void copyToPending(const ClockSettings &from, PendingSettings &to);

// The number fields of the working copy whose text is not a whole number, by name, in the
// stored order.
QStringList notWholeFields(const PendingSettings &pending);

// Copies the working copy into the live settings, all or nothing: when a number field
// holds text that is not a whole number, nothing is copied and the names of such fields
// are returned (notWholeFields), so that the caller can tell the user. The position is not
// part of the working copy.
[[nodiscard]] QStringList commitPending(const PendingSettings &from, ClockSettings &to);

// The six built-in tool switches showNotepad .. showDefrag (GAP1 .. GAP6), n = 1..6.
qint32 toolSwitch(const ClockSettings &s, int n);

// A registered program: the command line and its menu title. "NONE" marks an empty slot
// (in the path) or a missing title (in the title), compared exactly.
inline const QString kNone = QStringLiteral("NONE");

struct AppEntry
{
    QString path = kNone;
    QString title = kNone;

    bool isEmptySlot() const { return path == kNone; }
    bool operator==(const AppEntry &) const = default;
};

constexpr int kAppSlotCount = 10;
// Slots are numbered 1..10; slot n is element n - 1.
using AppList = std::array<AppEntry, kAppSlotCount>;

} // namespace ravix
