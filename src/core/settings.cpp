#include "settings.h"

#include <QStringList>

namespace ravix {

std::optional<qint32> WholeOrText::toWhole() const
{
    if (const auto *whole = std::get_if<qint32>(&m_value))
        return *whole;
    bool ok = false;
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
    SettingField{stored, ValueKind::Int, &ClockSettings::name, nullptr, nullptr, &PendingSettings::name,   \
                 nullptr, nullptr},
#define RAVIX_FIELD_Colour(stored, name)                                                                    \
    SettingField{stored, ValueKind::Colour, &ClockSettings::name, nullptr, nullptr, &PendingSettings::name, \
                 nullptr, nullptr},
#define RAVIX_FIELD_Number(stored, name)                                                                   \
    SettingField{stored, ValueKind::Number, &ClockSettings::name, nullptr, nullptr, nullptr,               \
                 &PendingSettings::name, nullptr},
#define RAVIX_FIELD_Text(stored, name)                                                                     \
    SettingField{stored, ValueKind::Text, nullptr, &ClockSettings::name, nullptr, nullptr, nullptr,        \
                 &PendingSettings::name},
#define RAVIX_FIELD_Pos(stored, name)                                                                      \
    SettingField{stored, ValueKind::Pos, nullptr, nullptr, &WindowPos::name, nullptr, nullptr, nullptr},
#define RAVIX_X(kind, stored, name, def) RAVIX_FIELD_##kind(stored, name)

const SettingField kMainKeyFields[] = {RAVIX_MAIN_KEY_VALUES(RAVIX_X)};

#undef RAVIX_X

#define RAVIX_HOUR_MEMBERS(n) {&ClockSettings::slotSoundPath##n, &ClockSettings::slotUsesFile##n},
struct HourSlot
{
    QString ClockSettings::*wave;
    qint32 ClockSettings::*use;
};
const HourSlot kHourSlots[kWaveSlotCount] = {
    RAVIX_HOUR_MEMBERS(1) RAVIX_HOUR_MEMBERS(2) RAVIX_HOUR_MEMBERS(3) RAVIX_HOUR_MEMBERS(4)
    RAVIX_HOUR_MEMBERS(5) RAVIX_HOUR_MEMBERS(6) RAVIX_HOUR_MEMBERS(7) RAVIX_HOUR_MEMBERS(8)
    RAVIX_HOUR_MEMBERS(9) RAVIX_HOUR_MEMBERS(10) RAVIX_HOUR_MEMBERS(11) RAVIX_HOUR_MEMBERS(12)
    RAVIX_HOUR_MEMBERS(13) RAVIX_HOUR_MEMBERS(14) RAVIX_HOUR_MEMBERS(15) RAVIX_HOUR_MEMBERS(16)
    RAVIX_HOUR_MEMBERS(17) RAVIX_HOUR_MEMBERS(18) RAVIX_HOUR_MEMBERS(19) RAVIX_HOUR_MEMBERS(20)
    RAVIX_HOUR_MEMBERS(21) RAVIX_HOUR_MEMBERS(22) RAVIX_HOUR_MEMBERS(23) RAVIX_HOUR_MEMBERS(24)
    RAVIX_HOUR_MEMBERS(25)};
#undef RAVIX_HOUR_MEMBERS
// clang-format on

constexpr qint32 ClockSettings::*kToolSwitches[] = {
    &ClockSettings::showNotepad,    &ClockSettings::showExplorer, &ClockSettings::showControlPanel,
    &ClockSettings::showDriveSpace, &ClockSettings::showScanDisk, &ClockSettings::showDefrag};

} // namespace

std::span<const SettingField> mainKeyFields()
{
    return kMainKeyFields;
}

void copyToPending(const ClockSettings &from, PendingSettings &to)
{
    for (const SettingField &f : kMainKeyFields) {
        switch (f.kind) {
        case ValueKind::Int:
        case ValueKind::Colour:
            to.*f.pendingInt = from.*f.clockInt;
            break;
        case ValueKind::Number:
            to.*f.pendingNumber = WholeOrText(from.*f.clockInt);
            break;
        case ValueKind::Text:
            to.*f.pendingText = from.*f.clockText;
            break;
        case ValueKind::Pos:
            break;
        }
    }
}

QStringList notWholeFields(const PendingSettings &pending)
{
    QStringList notWhole;
    for (const SettingField &f : kMainKeyFields)
        if (f.kind == ValueKind::Number && !(pending.*f.pendingNumber).toWhole())
            notWhole << f.valueName();
    return notWhole;
}

QStringList commitPending(const PendingSettings &from, ClockSettings &to)
{
    const QStringList notWhole = notWholeFields(from);
    if (!notWhole.isEmpty())
        return notWhole;
    for (const SettingField &f : kMainKeyFields) {
        switch (f.kind) {
        case ValueKind::Int:
        case ValueKind::Colour:
            to.*f.clockInt = from.*f.pendingInt;
            break;
        case ValueKind::Number:
            to.*f.clockInt = *(from.*f.pendingNumber).toWhole();
            break;
        case ValueKind::Text:
            to.*f.clockText = from.*f.pendingText;
            break;
        case ValueKind::Pos:
            break;
        }
    }
    to.rebuildSetTimeText();
    return {};
}

const QString &hourWave(const ClockSettings &s, int slot)
{
    Q_ASSERT(slot >= 1 && slot <= kWaveSlotCount);
    return s.*kHourSlots[slot - 1].wave;
}

qint32 hourUse(const ClockSettings &s, int slot)
{
    Q_ASSERT(slot >= 1 && slot <= kWaveSlotCount);
    return s.*kHourSlots[slot - 1].use;
}

qint32 toolSwitch(const ClockSettings &s, int n)
{
    Q_ASSERT(n >= 1 && n <= 6);
    return s.*kToolSwitches[n - 1];
}

} // namespace ravix
