// The rules of the settings dialog's time edits, apart from the widgets: what the set
// time of the hourly chime, the set elapsed time, the countdown length and the ends of the
// quiet hours become when the user leaves their edits or presses their arrows, and the
// text of the countdown's remaining time. A text that is not a whole number is never
// rewritten: the rule says so and the dialog tells the user.
#pragma once

#include "countdown.h"
#include "settings.h"

#include <QString>
#include <array>
#include <optional>

namespace ravix {

// A decimal whole number, as the working copy reads its number fields; nothing for any
// other text (an empty one, letters, a fraction).
std::optional<qint32> wholeNumber(const QString &text);

// The set time's hour when the focus leaves its edit: empty becomes "0", "01".."09" the
// digit alone, 24 or more "0"; any other whole number stays as typed ("00", "-5").
// Nothing when the text is not a whole number.
std::optional<QString> leaveSetHour(const QString &text);
// The same for the set time's minutes or seconds: empty becomes "00", one digit gets a
// "0" before it, 60 or more becomes "00"; "007" stays.
std::optional<QString> leaveSetMinuteOrSecond(const QString &text);

// An end of the quiet hours when the focus leaves its edit: the hour as a plain number
// ("07" becomes "7"), the minutes in two digits ("5" becomes "05"); empty is 0, and a number
// outside the day (an hour past 23, a minute past 59, anything below 0) becomes 0. Nothing
// when the text is not a whole number.
std::optional<QString> leaveQuietHour(const QString &text);
std::optional<QString> leaveQuietMinute(const QString &text);
// The text an edit shows for a stored hour or minute, in the same forms.
QString quietHourText(qint32 hour);
QString quietMinuteText(qint32 minute);

// The set elapsed time: hours and minutes as their edits hold them.
struct ElapsedTexts
{
    QString hours;
    QString minutes;
    bool operator==(const ElapsedTexts &) const = default;
};
inline constexpr qint32 kElapsedHoursMax = 1000;
// The result of leaving an edit: the texts after the rule, or the text that is not a
// whole number.
struct EditLeft
{
    std::optional<ElapsedTexts> texts;
    QString notWhole;
};
// Leaving the hours: empty becomes "0", above 1000 becomes "1000".
EditLeft leaveElapsedHours(const ElapsedTexts &texts);
// Leaving the minutes: empty becomes "0"; 60 minutes or more are carried into the hours,
// which then stop at 1000 with the minutes 0. The carry needs the hours as a number too.
EditLeft leaveElapsedMinutes(const ElapsedTexts &texts);

// The countdown's length as its three boxes hold it: hours, minutes, seconds.
using CountdownTexts = std::array<QString, 3>;
enum class CountdownBox
{
    Hours = 0,
    Minutes = 1,
    Seconds = 2
};
inline constexpr qint32 kCountdownHoursMax = 10;
// Leaving a box: empty becomes "0"; hours above 10 make the length 10:0:0; minutes or
// seconds above 59, or with the hours at 10, become 0; a negative number becomes 0.
// Nothing when a number the rule needs is not a whole number (the boxes keep their text).
std::optional<CountdownTexts> leaveCountdownBox(const CountdownTexts &texts, CountdownBox box);
// An arrow: one up (+1) or down (-1) in one box, within its limits and without carry;
// minutes and seconds do not go up while the hours are at 10. Nothing when a number the
// rule needs is not a whole number.
std::optional<CountdownTexts> countdownArrow(const CountdownTexts &texts, CountdownBox box, int step);
// The length that Start copies into the live settings: all three whole numbers, or nothing.
std::optional<std::array<qint32, 3>> countdownLength(const PendingSettings &pending);

// The remaining time of a running countdown as the dialog shows it.
QString remainingText(const TimeSplit &left);
// Milliseconds until the uptime's next whole second, when the remaining time changes.
int msUntilNextUptimeSecond(qint64 uptimeMs);

} // namespace ravix
