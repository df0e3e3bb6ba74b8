#include "datehint.h"

#include <QLocale>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace ravix {

namespace {

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

// The calendars and era names are built once per thread: the hint is rebuilt on every
// tick that shows it, and ICU's calendar construction is far from free.
struct EraCalendar
{
    std::unique_ptr<icu::Calendar> gregorian;
    std::unique_ptr<icu::Calendar> japanese;
    std::unique_ptr<icu::SimpleDateFormat> eraName; // the era's full name, e.g. 平成
    bool ok = false;

    EraCalendar()
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale ja("ja_JP@calendar=japanese");
        // All arithmetic is in UTC at noon: only the calendar date matters here.
        gregorian.reset(new icu::GregorianCalendar(*icu::TimeZone::getGMT(), icu::Locale::getRoot(), status));
        japanese.reset(icu::Calendar::createInstance(*icu::TimeZone::getGMT(), ja, status));
        if (U_FAILURE(status) || !gregorian || !japanese)
            return;
        // Some Gregorian calendars switch to Julian dates before 1582; keep it proleptic.
        static_cast<icu::GregorianCalendar *>(gregorian.get())->setGregorianChange(-1e300, status);
        eraName = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"GGGG"), ja, status);
        if (U_FAILURE(status))
            return;
        eraName->setTimeZone(*icu::TimeZone::getGMT());
        ok = true;
    }
};

} // namespace

JapaneseEraYear japaneseEraYear(const QDate &date)
{
    thread_local EraCalendar cal;
    if (!cal.ok || !date.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    cal.gregorian->clear();
    cal.gregorian->set(date.year(), date.month() - 1, date.day(), 12, 0, 0);
    const UDate instant = cal.gregorian->getTime(status);
    cal.japanese->setTime(instant, status);
    const int32_t year = cal.japanese->get(UCAL_YEAR, status);
    icu::UnicodeString era;
    cal.eraName->format(instant, era);
    if (U_FAILURE(status) || era.isEmpty())
        return {};
    return {fromIcu(era), year};
}

QString dateHintText(const ClockSettings &settings, const QDate &date)
{
    if (!date.isValid())
        return {};
    QString text;
    const bool western = settings.hintShowsYear == 1;
    const bool era = settings.hintShowsEraYear == 1;
    if (western || era) {
        const JapaneseEraYear jp = era ? japaneseEraYear(date) : JapaneseEraYear{};
        const QString eraYear = jp.era + u' ' + QString::number(jp.year);
        if (western && era)
            text = QString::number(date.year()) + u'(' + eraYear + QStringLiteral(")年");
        else if (western)
            text = QString::number(date.year()) + u'年';
        else
            text = eraYear + u'年';
    }
    text += QString::number(date.month()) + u'月' + QString::number(date.day()) + u'日';
    if (settings.hintShowsWeekday == 1) {
        // The clock speaks Japanese, so the weekday does too, whatever the system language.
        static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        text += u'(' + japanese.dayName(date.dayOfWeek(), QLocale::LongFormat) + u')';
    }
    return text;
}

} // namespace ravix
