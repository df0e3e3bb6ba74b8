/*
 * Turns the tables of settingsfields.h into one run-time array of rows and moves values between
 * the live settings and the dialog's working copy by walking it. The main key's rows come first,
 * so a single count splits the array into the two keys' spans. Edits go out through copyToPending
 * and come back through commitPending, which checks the number fields before it writes.
 */
#include "settings.h"

#include <QStringList>

namespace ravix {

std::optional<qint32> WholeOrText::toWhole() const
{
    if (const auto *whole = std::get_if<qint32>(&m_value))
        return *whole;
    bool ok = false;
    // Base 10 is fixed: " 42 " gives 42 and "010" gives 10, while "", "4.5", "0x10" and 2147483648
    // (past qint32) leave ok false.
    const qint32 value = std::get<QString>(m_value).trimmed().toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

QString WholeOrText::toText() const
{
    if (const auto *whole = std::get_if<qint32>(&m_value))
        return QString::number(*whole);
    return std::get<QString>(m_value);
}

namespace {

// clang-format off
#define RAVIX_FIELD_Int(stored, name)                                                                      \
    SettingField{stored, ValueKind::Int, &ClockSettings::name, {}, nullptr, &PendingSettings::name,        \
                 nullptr, {}},
#define RAVIX_FIELD_Colour(stored, name)                                                                   \
    SettingField{stored, ValueKind::Colour, &ClockSettings::name, {}, nullptr, &PendingSettings::name,     \
                 nullptr, {}},
// The live side is a plain qint32 but the working side a WholeOrText, so pendingInt stays empty
// and must not be followed for this kind.
#define RAVIX_FIELD_Number(stored, name)                                                                   \
    SettingField{stored, ValueKind::Number, &ClockSettings::name, {}, nullptr, {},                         \
                 &PendingSettings::name, {}},
#define RAVIX_FIELD_Text(stored, name)                                                                     \
    SettingField{stored, ValueKind::Text, {}, &ClockSettings::name, nullptr, {}, nullptr,                  \
                 &PendingSettings::name},
#define RAVIX_FIELD_Pos(stored, name)                                                                      \
    SettingField{stored, ValueKind::Pos, {}, {}, &WindowPos::name, {}, nullptr, {}},
// The table's third column is a slot number here, not a member name: "HourWave3" becomes {3,
// &HourlySlot::soundPath} on both sides.
#define RAVIX_FIELD_SlotPath(stored, slot)                                                                 \
    SettingField{stored, ValueKind::Text, {}, {slot, &HourlySlot::soundPath}, nullptr, {}, nullptr,        \
                 {slot, &HourlySlot::soundPath}},
#define RAVIX_FIELD_SlotUse(stored, slot)                                                                  \
    SettingField{stored, ValueKind::Int, {slot, &HourlySlot::usesFile}, {}, nullptr,                       \
                 {slot, &HourlySlot::usesFile}, nullptr, {}},
#define RAVIX_X(kind, stored, name, def) RAVIX_FIELD_##kind(stored, name)

const SettingField kSettingFields[] = {RAVIX_SETTING_VALUES(RAVIX_X)};

#undef RAVIX_X
// Each row now expands to +1, so the count below follows the main key's table: 0 +1 +1 ... = 101.
#define RAVIX_X(kind, stored, name, def) +1
constexpr size_t kMainKeyCount = 0 RAVIX_MAIN_KEY_VALUES(RAVIX_X);
#undef RAVIX_X
// clang-format on

constexpr qint32 ClockSettings::*kToolSwitches[] = {
    &ClockSettings::showNotepad,    &ClockSettings::showExplorer, &ClockSettings::showControlPanel,
    &ClockSettings::showDriveSpace, &ClockSettings::showScanDisk, &ClockSettings::showDefrag};

} // namespace

std::span<const SettingField> settingFields()
{
    return kSettingFields;
}

std::span<const SettingField> mainKeyFields()
{
    return settingFields().first(kMainKeyCount);
}

std::span<const SettingField> desktopKeyFields()
{
    // Row 101, "Opacity", is the first one here; this relies on RAVIX_SETTING_VALUES listing the
    // main key first.
    return settingFields().subspan(kMainKeyCount);
}

void copyToPending(const ClockSettings &from, PendingSettings &to)
{
    forEachSharedField(
        from, to, [](const auto &live, auto &working) { working = live; },
        [](qint32 live, WholeOrText &working) { working = WholeOrText(live); });
}

QStringList notWholeFields(const PendingSettings &pending)
{
    QStringList notWhole;
    // Only Number rows can hold text. Range is not checked: 99 in an hour field passes.
    for (const SettingField &f : kSettingFields)
        if (f.kind == ValueKind::Number && !(pending.*f.pendingNumber).toWhole())
            notWhole << f.valueName();
    return notWhole;
}

QStringList commitPending(const PendingSettings &from, ClockSettings &to)
{
    // Must precede the walk, which writes field by field; it also guarantees that toWhole() below
    // has a value to dereference.
    const QStringList notWhole = notWholeFields(from);
    if (!notWhole.isEmpty())
        return notWhole;
    forEachSharedField(
        to, from, [](auto &live, const auto &working) { live = working; },
        [](qint32 &live, const WholeOrText &working) { live = *working.toWhole(); });
    // The derived text has no table row, so the walk leaves it stale: "7", "30", "00" give
    // "7:30:00".
    to.rebuildSetTimeText();
    return {};
}

qint32 toolSwitch(const ClockSettings &s, int n)
{
    Q_ASSERT(n >= 1 && n <= 6);
    return s.*kToolSwitches[n - 1];
}

} // namespace ravix
