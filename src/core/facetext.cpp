#include "facetext.h"

namespace ravix {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The milliseconds of the time of day as three digits, not rounded.
QString threeDigits(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString timeOfDayText(int hourType, int detail, const QTime &t)
{
    if ((hourType != 0 && hourType != 1) || (detail < 0 || detail > 2))
        return {};
    QString text;
    if (hourType == 0) {
        // Midnight is "am 12", noon "pm 12".
        const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        text = (t.hour() < 12 ? QStringLiteral("am ") : QStringLiteral("pm ")) + twoDigits(h12);
    } else {
        text = twoDigits(t.hour());
    }
    text += u':' + twoDigits(t.minute());
    if (detail >= 1)
        text += u':' + twoDigits(t.second());
    if (detail == 2)
        text += u':' + threeDigits(t.msec());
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

bool faceShowsMilliseconds(const ClockSettings &settings)
{
    return settings.TimeType1 == 0 && (settings.TimeType2 == 0 || settings.TimeType2 == 1) &&
           settings.TimeType3 == 2;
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
    switch (settings.TimeType1) {
    case 0:
        if (!timeOfDay.isValid())
            return {};
        return timeOfDayText(settings.TimeType2, settings.TimeType3, timeOfDay);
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
        timeOfDay.isValid() ? timeOfDayText(settings.TimeType2, settings.TimeType3, timeOfDay) : QString();
    return time.isEmpty() ? QString() : QStringLiteral("只今の時刻 ") + time;
}

} // namespace ravix
