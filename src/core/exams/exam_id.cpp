/*
 * Makes an identifier from the given time and one random draw, clamped so that the number always
 * has six digits.
 */
#include "core/exams/exam_id.h"

#include "platform/random_source.h"

#include <algorithm>

namespace examora
{

QString newPaperExamId(const QDateTime& now, RandomSource& random)
{
    const qint64 number = 100000 + std::clamp<qint64>(qint64(random.next() * 900000.0), 0, 899999);
    return now.toString(QStringLiteral("yyyyMMdd-HHmmss-")) + QString::number(number);
}

} // namespace examora
