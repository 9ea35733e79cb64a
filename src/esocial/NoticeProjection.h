#pragma once

#include <QDate>

namespace esocial {

// Full years of service from `admission` to `reference`.
int fullYearsOfService(const QDate &admission, const QDate &reference);

// The notice of Lei 12.506/2011: 30 days plus 3 for each full year of
// service up to `reference`, at most 90.
int lawfulNoticeDays(const QDate &admission, const QDate &reference);

// The projected end of an indemnified notice of `days` days counted from
// `start` (the notice date, or the termination date without one): the
// start day itself is not counted, the last one is.
QDate projectedNoticeEnd(const QDate &start, int days);

}  // namespace esocial
