/*
 * Computes what the edits hold after a rule has run, working on copies of their texts and keeping
 * no state. The set time and the quiet hours are handled one text at a time, while the elapsed
 * time and the countdown take the whole group, because one box can change or limit another. The
 * edit rules read numbers through wholeNumber(), and its empty result is passed up so that the
 * caller can leave the boxes alone.
 */
#include "timeedits.h"

namespace ravix {

namespace {

std::optional<qint64> number64(const QString &text)
{
    const std::optional<qint32> n = wholeNumber(text);
    return n ? std::optional<qint64>(*n) : std::nullopt;
}

// A set-time part once checked: nothing when it is no whole number, `reset` when its number
// is `limit` or more, else the text as it stands.
std::optional<QString> resetFromLimit(const QString &text, qint32 limit, const QString &reset)
{
    const std::optional<qint32> value = wholeNumber(text);
    if (!value)
        return std::nullopt;
    // Only the upper limit is checked, so a negative number comes back as typed.
    return *value >= limit ? reset : text;
}

// A box left empty counts as 0 and shows it. Its number, or nothing when its text is no
// whole number.
std::optional<qint32> emptyAsZero(QString &text)
{
    if (text.isEmpty())
        text = QStringLiteral("0");
    return wholeNumber(text);
}

} // namespace

std::optional<qint32> wholeNumber(const QString &text)
{
    bool ok = false;
    // Spaces around the number are accepted. A number beyond 32 bits, such as 3000000000, fails
    // like letters do.
    const qint32 value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

std::optional<QString> leaveSetHour(const QString &text)
{
    QString hour = text.isEmpty() ? QStringLiteral("0") : text;
    // Exactly two characters are needed, so "07" becomes "7" while "00" and "007" keep their form.
    if (hour.size() == 2 && hour[0] == u'0' && hour[1] >= u'1' && hour[1] <= u'9')
        hour = hour.right(1);
    return resetFromLimit(hour, 24, QStringLiteral("0"));
}

std::optional<QString> leaveSetMinuteOrSecond(const QString &text)
{
    QString part = text.isEmpty() ? QStringLiteral("00") : text;
    if (part.size() == 1 && part[0] >= u'0' && part[0] <= u'9')
        part.prepend(u'0');
    return resetFromLimit(part, 60, QStringLiteral("00"));
}

namespace {

// An end of the quiet hours left: empty is 0, a number outside 0..`last` becomes 0.
std::optional<qint32> leaveQuietPart(const QString &text, qint32 last)
{
    const std::optional<qint32> value = text.isEmpty() ? 0 : wholeNumber(text);
    if (!value)
        return std::nullopt;
    return *value < 0 || *value > last ? 0 : *value;
}

} // namespace

std::optional<QString> leaveQuietHour(const QString &text)
{
    const std::optional<qint32> hour = leaveQuietPart(text, 23);
    return hour ? std::optional(quietHourText(*hour)) : std::nullopt;
}

std::optional<QString> leaveQuietMinute(const QString &text)
{
    const std::optional<qint32> minute = leaveQuietPart(text, 59);
    return minute ? std::optional(quietMinuteText(*minute)) : std::nullopt;
}

QString quietHourText(qint32 hour)
{
    return QString::number(hour);
}

QString quietMinuteText(qint32 minute)
{
    return QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
}

EditLeft leaveElapsedHours(const ElapsedTexts &texts)
{
    ElapsedTexts after = texts;
    const std::optional<qint32> hours = emptyAsZero(after.hours);
    if (!hours)
        return {std::nullopt, texts.hours};
    if (*hours > kElapsedHoursMax)
        after.hours = QString::number(kElapsedHoursMax);
    return {after, {}};
}

EditLeft leaveElapsedMinutes(const ElapsedTexts &texts)
{
    ElapsedTexts after = texts;
    const std::optional<qint32> minutes = emptyAsZero(after.minutes);
    if (!minutes)
        return {std::nullopt, texts.minutes};
    // The hours are not read for a value below 60, so unreadable hours stop only a carry.
    if (*minutes < 60)
        return {after, {}};
    const std::optional<qint32> hours = wholeNumber(after.hours);
    if (!hours)
        return {std::nullopt, after.hours};
    // With 1 hour and 135 minutes this gives 3 hours and 15 minutes. The sum is made in 64 bits,
    // as hours near the 32-bit limit would overflow before the cap below is applied.
    qint64 h = *hours + *minutes / 60;
    qint64 m = *minutes % 60;
    if (h > kElapsedHoursMax) {
        h = kElapsedHoursMax;
        m = 0;
    }
    after.hours = QString::number(h);
    after.minutes = QString::number(m);
    return {after, {}};
}

std::optional<CountdownTexts> leaveCountdownBox(const CountdownTexts &texts, CountdownBox box)
{
    CountdownTexts after = texts;
    // A reference into the copy: what is written to it, also by emptyAsZero(), is part of the
    // returned texts.
    QString &text = after[int(box)];
    const std::optional<qint32> value = emptyAsZero(text);
    if (!value)
        return std::nullopt;
    if (*value < 0) {
        text = QStringLiteral("0");
        return after;
    }
    if (box == CountdownBox::Hours) {
        if (*value > kCountdownHoursMax)
            after = {QString::number(kCountdownHoursMax), QStringLiteral("0"), QStringLiteral("0")};
        return after;
    }
    if (*value > 59) {
        text = QStringLiteral("0");
        return after;
    }
    // Reached only with minutes or seconds in 0..59. A value outside that range has been set to 0
    // above without needing readable hours.
    const std::optional<qint32> hours = wholeNumber(after[0]);
    if (!hours)
        return std::nullopt;
    if (*hours == kCountdownHoursMax)
        text = QStringLiteral("0");
    return after;
}

std::optional<CountdownTexts> countdownArrow(const CountdownTexts &texts, CountdownBox box, int step)
{
    const std::optional<qint64> value = number64(texts[int(box)]);
    if (!value)
        return std::nullopt;
    // Held in 64 bits so that one step up from the largest 32-bit number cannot overflow before it
    // is limited.
    qint64 next = *value;
    if (step < 0) {
        next = std::max<qint64>(next - 1, 0);
    } else if (box == CountdownBox::Hours) {
        next = std::min<qint64>(next + 1, kCountdownHoursMax);
    } else {
        // Only a step up needs the hours; a step down works even when their text is no number. At
        // 59 a step up stays at 59 and leaves the other boxes unchanged.
        const std::optional<qint64> hours = number64(texts[0]);
        if (!hours)
            return std::nullopt;
        if (*hours < kCountdownHoursMax)
            next += 1;
        next = std::min<qint64>(next, 59);
    }
    CountdownTexts after = texts;
    after[int(box)] = QString::number(next);
    return after;
}

std::optional<std::array<qint32, 3>> countdownLength(const PendingSettings &pending)
{
    const std::optional<qint32> h = pending.countdownHours.toWhole();
    const std::optional<qint32> m = pending.countdownMinutes.toWhole();
    const std::optional<qint32> s = pending.countdownSeconds.toWhole();
    if (!h || !m || !s)
        return std::nullopt;
    return std::array<qint32, 3>{*h, *m, *s};
}

QString remainingText(const TimeSplit &left)
{
    return QStringLiteral("残り %1時間 %2分 %3秒").arg(left.hours).arg(left.minutes).arg(left.seconds);
}

int msUntilNextUptimeSecond(qint64 uptimeMs)
{
    // The remainder of a negative number is negative in C++, so -300 would give 1300 below; a full
    // second is returned instead.
    if (uptimeMs < 0)
        return 1000;
    // Gives 1..1000: 700 for an uptime of 2300, and 1000 when a second has just begun, so a timer
    // set from it never gets 0.
    return int(1000 - uptimeMs % 1000);
}

} // namespace ravix
