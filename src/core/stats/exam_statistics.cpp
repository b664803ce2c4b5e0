/*
 * Turns the marked results of one exam into figures for the whole test and for each question.
 * Printed letters differ between versions, so each answer is first translated into the bank's
 * letters and scored against the key. The outcome goes into two flat tables, one row per counted
 * result and one column per question, beside parallel lists of totals and days. The totals must be
 * complete before the second pass, which ranks the students and reads the tables column by column
 * for difficulty, discrimination, group comparison and flags. The reliability comes last, as it
 * needs the variances summed over the questions.
 */
#include "core/stats/exam_statistics.h"

#include <QDate>
#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace examora
{

namespace
{

// Responses as bits: A is 1, B is 2 ... E is 16; anything else is none.
int letterBit(QChar letter)
{
    // C gives 2 and so bit 4; a lower-case c gives 34, outside the range, and counts as nothing.
    const int r = letter.unicode() - u'A';
    return r >= 0 && r < 5 ? 1 << r : 0;
}

int lettersMask(const QString& letters)
{
    // Order and repeats do not matter: "CA" and "ACA" both give 5.
    int mask = 0;
    for (const QChar letter : letters)
        mask |= letterBit(letter);
    return mask;
}

QChar bitLetter(int r)
{
    return QChar(u'A' + r);
}

// Where a version printed a question: the item, and the bank bit of each printed letter.
struct Placement {
    int item = 0;
    std::array<int, 5> bankBit{};
    int printed = 0;
};

std::vector<std::vector<Placement>> placementsOf(const ExamRecord& exam)
{
    std::vector<std::vector<Placement>> versions;
    for (const auto& version : exam.versions) {
        std::vector<Placement> positions;
        for (const PlacedQuestion& placed : version) {
            Placement p;
            p.item = placed.question;
            p.printed = int(std::min<qsizetype>(placed.responseOrder.size(), 5));
            // A response order of "CAB" gives bits 4, 1, 2, so a student's printed B means the
            // bank's A.
            for (int r = 0; r < p.printed; ++r)
                p.bankBit[size_t(r)] = letterBit(placed.responseOrder[r]);
            positions.push_back(p);
        }
        versions.push_back(std::move(positions));
    }
    return versions;
}

// The day a result was taken, from its time stamp "2026-12-23 10:00:00"; empty when unknown.
QString dayOf(const QString& taken)
{
    // The date is validated but returned as text, which lets equal days be matched and sorted as
    // strings.
    const QString day = taken.left(10);
    return QDate::fromString(day, Qt::ISODate).isValid() ? day : QString();
}

// Pearson's correlation from exact integer sums; none when either side has no spread.
std::optional<double> correlation(qint64 n, qint64 sx, qint64 sy, qint64 sxx, qint64 syy,
                                  qint64 sxy)
{
    // For x = 1, 1, 0, 0 and y = 3, 2, 2, 1 the spreads are 4 and 8 and the numerator is 4·5 − 2·8
    // = 4, which gives 4/√32, about 0.71.
    const double vx = double(n * sxx - sx * sx);
    const double vy = double(n * syy - sy * sy);
    if (n < 2 || vx <= 0 || vy <= 0)
        return std::nullopt;
    return double(n * sxy - sx * sy) / std::sqrt(vx * vy);
}

} // namespace

ExamStatistics analyseExam(const ExamRecord& exam, const std::vector<ExamResult>& results,
                           const BankHolds& inBank)
{
    ExamStatistics stats;
    stats.examId = exam.id;
    stats.title = exam.title;
    const int k = int(exam.questions.size());
    stats.questions = k;

    // Both masks are in bank letters; shown gathers the responses printed in at least one version.
    std::vector<int> key(static_cast<size_t>(k)), shown(static_cast<size_t>(k));
    std::vector<bool> multiple(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        const ExamQuestion& q = exam.questions[size_t(i)];
        key[size_t(i)] = lettersMask(q.answer);
        multiple[size_t(i)] = q.type.compare(QLatin1String("MA"), Qt::CaseInsensitive) == 0;
    }
    const auto versions = placementsOf(exam);
    for (const auto& version : versions)
        for (const Placement& p : version)
            if (p.item >= 0 && p.item < k)
                for (int r = 0; r < p.printed; ++r)
                    shown[size_t(p.item)] |= p.bankBit[size_t(r)];

    // One row per result counted: per item, the bank bits chosen (-1 when its version did not
    // have the item) and whether that was right.
    std::vector<int> chosen;
    std::vector<signed char> scored;
    std::vector<int> totals;
    std::vector<int> dayIndex;
    QStringList days;
    for (const ExamResult& result : results) {
        // A result without exactly one letter of a known version is left out of every figure, the
        // student count included.
        const int v = result.version.size() == 1 ? versionOfLetter(result.version[0]) : -1;
        if (v < 0 || v >= int(versions.size()))
            continue;
        const size_t row = totals.size();
        // Rows are added only for counted results, so row numbers agree with totals and dayIndex.
        // Cells not filled below stay -1, which keeps a question the student never had apart from
        // one left blank.
        chosen.resize((row + 1) * size_t(k), -1);
        scored.resize((row + 1) * size_t(k), -1);
        int total = 0;
        const auto& positions = versions[size_t(v)];
        for (size_t p = 0; p < positions.size(); ++p) {
            const Placement& placed = positions[p];
            if (placed.item < 0 || placed.item >= k)
                continue;
            int mask = 0;
            // An answer list shorter than the version leaves the remaining questions blank, not
            // absent.
            if (p < size_t(result.answers.size()))
                for (const QChar letter : result.answers[qsizetype(p)]) {
                    const int r = letter.unicode() - u'A';
                    // A letter beyond the responses printed for this question is ignored.
                    if (r >= 0 && r < placed.printed)
                        mask |= placed.bankBit[size_t(r)];
                }
            const int want = key[size_t(placed.item)];
            // The chosen set must equal the key exactly, without part credit. An empty key can be
            // matched by a blank answer only for type MA; for other types it makes every answer
            // wrong.
            const bool right = mask == want && (multiple[size_t(placed.item)] || want != 0);
            chosen[row * size_t(k) + size_t(placed.item)] = mask;
            scored[row * size_t(k) + size_t(placed.item)] = right ? 1 : 0;
            total += right ? 1 : 0;
        }
        totals.push_back(total);
        const QString day = dayOf(result.taken);
        // The index follows the order in which days first appear; -1 stands for an unknown day.
        qsizetype d = day.isEmpty() ? -1 : days.indexOf(day);
        if (!day.isEmpty() && d < 0) {
            d = days.size();
            days << day;
        }
        dayIndex.push_back(int(d));
    }

    const qint64 n = qint64(totals.size());
    stats.students = int(n);
    stats.distribution.assign(size_t(k) + 1, 0);
    qint64 sum = 0, squares = 0;
    for (const int t : totals) {
        // Clamping keeps the index inside the k + 1 slots, one for each score from 0 to k.
        ++stats.distribution[size_t(std::clamp(t, 0, k))];
        sum += t;
        squares += qint64(t) * t;
    }
    // n·Σx² − (Σx)² is exact: n² times the population variance.
    const double spread = double(n * squares - sum * sum);
    if (n >= 1)
        stats.mean = double(sum) / double(n);
    // This is the sample deviation, over n − 1: scores 1, 2, 3 give a spread of 3·14 − 36 = 6, and
    // 6/3/2 = 1.
    if (n >= 2)
        stats.deviation = std::sqrt(spread / double(n) / double(n - 1));

    // The upper and lower groups: the top and bottom 27 % by score, ties kept in stored order.
    std::vector<size_t> ranked(static_cast<size_t>(n));
    std::iota(ranked.begin(), ranked.end(), size_t(0));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](size_t a, size_t b) { return totals[a] > totals[b]; });
    // Rounded to the nearest whole student: with a share of 0.27, ten results give groups of 3 and
    // a single result gives none.
    const size_t group = size_t(std::floor(kGroupShare * double(n) + 0.5));
    // With all scores equal the ranking would reflect stored order alone, so no groups are
    // compared.
    const bool groups = group > 0 && spread > 0;

    double itemVariances = 0;
    for (int i = 0; i < k; ++i) {
        ItemStatistics item;
        const ExamQuestion& q = exam.questions[size_t(i)];
        item.item = i;
        item.bankId = q.bankId;
        // False when the question has no bank id or the caller passed no lookup.
        item.inBank = q.bankId && inBank && inBank(*q.bankId);
        item.type = q.type;
        item.question = q.question;
        item.answer = q.answer;
        for (int r = 0; r < 5; ++r)
            if (shown[size_t(i)] & (1 << r))
                item.shown += bitLetter(r);

        qint64 sx = 0, sy = 0, syy = 0, sxy = 0;
        std::array<int, 5> picked{};
        int none = 0;
        std::vector<bool> seen(static_cast<size_t>(days.size()));
        for (qint64 row = 0; row < n; ++row) {
            const size_t cell = size_t(row) * size_t(k) + size_t(i);
            // Students whose version lacked the question count neither for it nor against it.
            if (scored[cell] < 0)
                continue;
            ++item.answers;
            const int x = scored[cell];
            // The item's own point is taken out of the total, otherwise it would correlate with
            // itself.
            const int y = totals[size_t(row)] - x;
            sx += x;
            sy += y;
            syy += qint64(y) * y;
            sxy += qint64(x) * y;
            const int mask = chosen[cell];
            if (mask == 0)
                ++none;
            for (int r = 0; r < 5; ++r)
                if (mask & (1 << r))
                    ++picked[size_t(r)];
            if (dayIndex[size_t(row)] >= 0)
                seen[size_t(dayIndex[size_t(row)])] = true;
        }
        item.right = int(sx);
        for (qsizetype d = 0; d < days.size(); ++d)
            if (seen[size_t(d)])
                item.dates << days[d];
        // Days were collected in order of appearance; ISO dates sort by time as plain text.
        item.dates.sort();
        if (item.answers > 0) {
            const double a = item.answers;
            const double p = double(sx) / a;
            item.difficulty = p;
            itemVariances += p * (1 - p);
            // The sum sx is passed for the squares too, since x is 0 or 1 and equals its own
            // square.
            item.discrimination = correlation(item.answers, sx, sy, sx, syy, sxy);
            // With several letters allowed per answer the shares can add up to more than 1.
            for (int r = 0; r < 5; ++r)
                if (shown[size_t(i)] & (1 << r))
                    item.shares[size_t(r)] = picked[size_t(r)] / a;
            item.omitted = none / a;
        }

        // Upper and lower groups: the share right in each, and what the strong students chose.
        std::array<int, 5> upperPicked{};
        int upperRight = 0;
        if (groups) {
            int upperHad = 0, lowerHad = 0, lowerRight = 0;
            for (size_t g = 0; g < group; ++g) {
                const size_t up = size_t(ranked[g]) * size_t(k) + size_t(i);
                // Counted from the end of the ranking, so g = 0 is the lowest score.
                const size_t low = size_t(ranked[size_t(n) - 1 - g]) * size_t(k) + size_t(i);
                if (scored[up] >= 0) {
                    ++upperHad;
                    upperRight += scored[up];
                    for (int r = 0; r < 5; ++r)
                        if (chosen[up] & (1 << r))
                            ++upperPicked[size_t(r)];
                }
                if (scored[low] >= 0) {
                    ++lowerHad;
                    lowerRight += scored[low];
                }
            }
            // Versions may differ in their questions, so a whole group may have lacked this one;
            // there is then no share to compare.
            if (upperHad > 0 && lowerHad > 0)
                item.upperLower = double(upperRight) / upperHad - double(lowerRight) / lowerHad;
        }

        if (item.difficulty) {
            if (*item.difficulty > kVeryEasy)
                item.flags << QStringLiteral("very easy");
            if (*item.difficulty < kVeryHard)
                item.flags << QStringLiteral("very hard");
        }
        if (item.discrimination && *item.discrimination < kSeparates)
            item.flags << QStringLiteral("does not separate");
        if (item.answers > 0)
            for (int r = 0; r < 5; ++r)
                if ((shown[size_t(i)] & ~key[size_t(i)] & (1 << r)) && picked[size_t(r)] == 0)
                    item.flags
                        << QStringLiteral("distractor %1 chosen by nobody").arg(bitLetter(r));
        // A single keyed answer that the strong students passed over for another response.
        if (item.upperLower && !multiple[size_t(i)] &&
            std::popcount(unsigned(key[size_t(i)])) == 1) {
            int strongest = -1;
            // A response must beat the number of right answers outright, and a tie between
            // responses keeps the earlier letter. With 1 right, 3 for C and 1 for D, C is named.
            for (int r = 0; r < 5; ++r)
                if (!(key[size_t(i)] & (1 << r)) && upperPicked[size_t(r)] > upperRight &&
                    (strongest < 0 || upperPicked[size_t(r)] > upperPicked[size_t(strongest)]))
                    strongest = r;
            if (strongest >= 0)
                item.flags << QStringLiteral(
                                  "check the key: strong students chose %1 more than the keyed "
                                  "answer")
                                  .arg(bitLetter(strongest));
        }
        stats.items.push_back(std::move(item));
    }

    // KR-20 = k/(k − 1) · (1 − Σ p·q / σ²), both variances over n.
    if (n >= 2 && k >= 2 && spread > 0) {
        // The population variance is used here because p·q is one too. Two questions with three
        // students scoring 2, 1, 0 and p of 2/3 and 1/3 give 2 · (1 − 0.444/0.667), about 0.67.
        const double variance = spread / double(n) / double(n);
        stats.kr20 = double(k) / double(k - 1) * (1 - itemVariances / variance);
        // The floor of 0 keeps the root real if KR-20 comes out above 1; a negative KR-20 gives an
        // error larger than the deviation.
        if (stats.deviation)
            stats.sem = *stats.deviation * std::sqrt(std::max(0.0, 1 - *stats.kr20));
    }
    return stats;
}

} // namespace examora
