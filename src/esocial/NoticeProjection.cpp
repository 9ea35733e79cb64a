#include "NoticeProjection.h"

#include <algorithm>

namespace esocial {

int fullYearsOfService(const QDate &admission, const QDate &reference)
{
    if (!admission.isValid() || !reference.isValid() || reference < admission)
        return 0;
    int years = reference.year() - admission.year();
    if (reference.month() < admission.month()
        || (reference.month() == admission.month() && reference.day() < admission.day()))
        --years;
    return std::max(years, 0);
}

int lawfulNoticeDays(const QDate &admission, const QDate &reference)
{
    return std::min(30 + 3 * fullYearsOfService(admission, reference), 90);
}

QDate projectedNoticeEnd(const QDate &start, int days)
{
    return start.addDays(days);
}

}  // namespace esocial
