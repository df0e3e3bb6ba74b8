#include "facetext.h"

#include <algorithm>

namespace ravix {

namespace {

// Appends n with exactly `digits` decimal digits, leading zeros included. The face may be
// built sixty times a second, so it is put together in one buffer.
void appendDigits(QString &text, int n, int digits)
{
    int divisor = 1;
    for (int i = 1; i < digits; ++i)
        divisor *= 10;
    for (; divisor > 0; divisor /= 10)
        text += QChar(u'0' + (n / divisor) % 10);
}

QString timeOfDayText(int hourType, int detail, const QTime &t)
{
    if ((hourType != 0 && hourType != 1) || (detail < 0 || detail > 2))
        return {};
    QString text;
    text.reserve(16);
    int hour = t.hour();
    if (hourType == 0) {
        // Midnight is "am 12", noon "pm 12".
        text += hour < 12 ? u"am " : u"pm ";
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    appendDigits(text, hour, 2);
    text += u':';
    appendDigits(text, t.minute(), 2);
    if (detail >= 1) {
        text += u':';
        appendDigits(text, t.second(), 2);
    }
    if (detail == 2) {
        // The milliseconds of the time of day, not rounded.
        text += u':';
        appendDigits(text, t.msec(), 3);
    }
    return text;
}

} // namespace

UptimeSplit splitUptime(qint64 uptimeMs)
{
    if (uptimeMs < 0)
        return {};
    const qint64 s = uptimeMs / 1000;
    return {s / 3600, int((s / 60) % 60), int(s % 60)};
}

int facePointSize(const ClockSettings &settings)
{
    return std::clamp(settings.fontSize, kFacePointsMin, kFacePointsMax);
}

bool faceShowsMilliseconds(const ClockSettings &settings)
{
    return settings.faceShows == 0 && (settings.hourForm == 0 || settings.hourForm == 1) &&
           settings.timePrecision == 2;
}

namespace {

QString uptimeText(qint64 uptimeMs)
{
    const UptimeSplit up = splitUptime(uptimeMs);
    return QString::number(up.hours) + QStringLiteral("時間 ") + QString::number(up.minutes) +
           QStringLiteral("分 ") + QString::number(up.seconds) + QStringLiteral("秒 経過");
}

} // namespace

QString faceText(const ClockSettings &settings, const QTime &timeOfDay, qint64 uptimeMs)
{
    switch (settings.faceShows) {
    case 0:
        if (!timeOfDay.isValid())
            return {};
        return timeOfDayText(settings.hourForm, settings.timePrecision, timeOfDay);
    case 1:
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
    const QString time =
        timeOfDay.isValid() ? timeOfDayText(settings.hourForm, settings.timePrecision, timeOfDay) : QString();
    return time.isEmpty() ? QString() : QStringLiteral("只今の時刻 ") + time;
}

} // namespace ravix
