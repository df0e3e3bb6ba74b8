// The date hint shown on the clock and the tray icon: Western year and/or Japanese era
// year, month and day, and the weekday, as hintShowsYear, hintShowsEraYear and
// hintShowsWeekday ask.
#pragma once

#include "settings.h"

#include <QDate>
#include <QString>

namespace ravix {

struct JapaneseEraYear
{
    QString era;  // for example 平成
    int year = 0; // year within the era
};
// The era of a date by the Japanese calendar (ICU).
JapaneseEraYear japaneseEraYear(const QDate &date);

QString dateHintText(const ClockSettings &settings, const QDate &date);

} // namespace ravix
