/*
 * Builds the face and the dialog's status lines from the settings and a time the caller passes in;
 * nothing is kept between calls. faceText picks the time of day or the uptime, and the status
 * lines go through the same two helpers, so both word a time alike. An invalid time or an unknown
 * form gives an empty text, not a partial one.
 */
#include "facetext.h"

#include "settingmeanings.h"

#include <algorithm>

namespace ravix {

namespace {

// Appends n with exactly `digits` decimal digits, leading zeros included. The face may be
// built sixty times a second, so it is put together in one buffer.
void appendDigits(QString &text, int n, int digits)
{
    // For three digits the divisor starts at 100, so 7 gives "007". Digits above the asked width
    // are dropped.
    int divisor = 1;
    for (int i = 1; i < digits; ++i)
        divisor *= 10;
    for (; divisor > 0; divisor /= 10)
        text += QChar(u'0' + (n / divisor) % 10);
}

QString timeOfDayText(HourForm form, TimePrecision precision, const QTime &t)
{
    if (form == HourForm::Unknown || precision == TimePrecision::Unknown)
        return {};
    QString text;
    // The longest form, "am 12:34:56:789", has 15 characters, so the buffer need not grow.
    text.reserve(16);
    int hour = t.hour();
    if (form == HourForm::TwelveHour) {
        // Midnight is "am 12", noon "pm 12".
        text += hour < 12 ? u"am " : u"pm ";
        // Hours 0 and 12 both become 12, and 13 becomes 1, written "01".
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    appendDigits(text, hour, 2);
    text += u':';
    appendDigits(text, t.minute(), 2);
    if (precision != TimePrecision::Minutes) {
        text += u':';
        appendDigits(text, t.second(), 2);
    }
    if (precision == TimePrecision::Milliseconds) {
        // The milliseconds of the time of day, not rounded.
        text += u':';
        appendDigits(text, t.msec(), 3);
    }
    return text;
}

} // namespace

TimeSplit splitUptime(qint64 uptimeMs)
{
    if (uptimeMs < 0)
        return {};
    // 3725000 ms are 3725 s: 1 hour, 62 % 60 = 2 minutes and 5 seconds. Hours are not wrapped into
    // days.
    const qint64 s = uptimeMs / 1000;
    return {s / 3600, int((s / 60) % 60), int(s % 60)};
}

int facePointSize(const ClockSettings &settings)
{
    return std::clamp(settings.fontSize, kFacePointsMin, kFacePointsMax);
}

bool faceShowsMilliseconds(const ClockSettings &settings)
{
    // These must match the conditions under which faceText appends milliseconds; an unknown hour
    // form leaves the face empty.
    return faceShows(settings) == FaceShows::Time && hourForm(settings) != HourForm::Unknown &&
           timePrecision(settings) == TimePrecision::Milliseconds;
}

namespace {

QString uptimeText(qint64 uptimeMs)
{
    const TimeSplit up = splitUptime(uptimeMs);
    return QString::number(up.hours) + QStringLiteral("時間 ") + QString::number(up.minutes) +
           QStringLiteral("分 ") + QString::number(up.seconds) + QStringLiteral("秒 経過");
}

} // namespace

QString faceText(const ClockSettings &settings, const QTime &timeOfDay, qint64 uptimeMs)
{
    switch (faceShows(settings)) {
    case FaceShows::Time:
        if (!timeOfDay.isValid())
            return {};
        return timeOfDayText(hourForm(settings), timePrecision(settings), timeOfDay);
    case FaceShows::Uptime:
        return uptimeText(uptimeMs);
    default:
        return {};
    }
}

QString uptimeStatusText(qint64 uptimeMs)
{
    return QStringLiteral("Windows 起動から ") + uptimeText(uptimeMs);
}

QString timeStatusText(const ClockSettings &settings, const QTime &timeOfDay)
{
    // Unlike faceText, this does not ask faceShows, so the line gives the time even while the face
    // shows the uptime.
    const QString time = timeOfDay.isValid()
                             ? timeOfDayText(hourForm(settings), timePrecision(settings), timeOfDay)
                             : QString();
    return time.isEmpty() ? QString() : QStringLiteral("只今の時刻 ") + time;
}

} // namespace ravix
