/*
 * Turns computed exam figures into text: table cells, a one-line exam summary and CSV bytes. A
 * cell comes from cellText, which leaves figures that may be missing to figureText; statisticsRow
 * runs it over the columns, and statisticsCsv puts those rows under the header. Position alone
 * ties a title to its values, so the column enum and the header must stay in step.
 */
#include "core/stats/statistics_table.h"

#include "core/formula_guard.h"

#include <cmath>

namespace examora
{

QString figureText(const std::optional<double>& figure, int decimals)
{
    // NaN and infinity are shown like a missing figure, so callers need not test for them.
    if (!figure || !std::isfinite(*figure))
        return kNoFigure;
    // Never "-0.00": a figure that rounds to nothing is shown as nothing.
    const QString text = QString::number(*figure, 'f', decimals);
    // With two decimals -0.004 becomes "-0.00"; without its sign that equals "0.00", which is
    // returned. -0.12 gives "0.12" here, differs, and keeps its sign.
    return QString::number(0.0, 'f', decimals) == QString(text).remove(u'-')
               ? QString::number(0.0, 'f', decimals)
               : text;
}

QString bankText(const ItemStatistics& item)
{
    if (!item.inBank || !item.bankId)
        return kNotInBank;
    return QString::number(*item.bankId);
}

QStringList statisticsHeader()
{
    // One title for each value of StatColumn, in the same order: a column added there needs its
    // title at the same place here.
    return {QStringLiteral("Exam"),
            QStringLiteral("No."),
            QStringLiteral("Question"),
            QStringLiteral("Bank"),
            QStringLiteral("Answers"),
            QStringLiteral("Difficulty"),
            QStringLiteral("Discrimination"),
            QStringLiteral("Upper-lower"),
            QStringLiteral("A"),
            QStringLiteral("B"),
            QStringLiteral("C"),
            QStringLiteral("D"),
            QStringLiteral("E"),
            QStringLiteral("No answer"),
            QStringLiteral("Dates used"),
            QStringLiteral("Flags")};
}

QString cellText(const ExamStatistics& exam, const ItemStatistics& item, StatColumn column)
{
    switch (column) {
    case StatColumn::Exam:
        return exam.examId;
    case StatColumn::Number:
        return QString::number(item.item + 1);
    case StatColumn::Question:
        return item.question;
    case StatColumn::Bank:
        return bankText(item);
    case StatColumn::Answers:
        return QString::number(item.answers);
    case StatColumn::Difficulty:
        return figureText(item.difficulty);
    case StatColumn::Discrimination:
        return figureText(item.discrimination);
    case StatColumn::UpperLower:
        return figureText(item.upperLower);
    case StatColumn::ShareA:
    case StatColumn::ShareB:
    case StatColumn::ShareC:
    case StatColumn::ShareD:
    case StatColumn::ShareE: {
        // The five share columns must stay adjacent and in letter order: ShareC less ShareA is 2,
        // which gives the letter C and shares[2].
        const int r = int(column) - int(StatColumn::ShareA);
        // A response the exam did not show has no share at all: an empty cell, not "–".
        return item.shown.contains(QChar(u'A' + r)) ? figureText(item.shares[size_t(r)])
                                                    : QString();
    }
    case StatColumn::NoAnswer:
        return figureText(item.omitted);
    case StatColumn::Dates:
        return item.dates.join(QStringLiteral(" "));
    case StatColumn::Flags:
        return item.flags.join(QStringLiteral("; "));
    }
    return {};
}

QStringList statisticsRow(const ExamStatistics& exam, const ItemStatistics& item)
{
    QStringList row;
    // Relies on the enumerators running from 0 without gaps, with Flags last.
    for (int c = 0; c < kStatColumns; ++c)
        row << cellText(exam, item, StatColumn(c));
    return row;
}

QString examSummary(const ExamStatistics& exam)
{
    // The two counts are filled in first, which leaves %3 to %6 for the four texts.
    return QStringLiteral("Students: %1  Questions: %2  Mean: %3  SD: %4  KR-20: %5  SEM: %6")
        .arg(exam.students)
        .arg(exam.questions)
        .arg(figureText(exam.mean), figureText(exam.deviation), figureText(exam.kr20),
             figureText(exam.sem));
}

namespace
{

// A figure stays a number for the spreadsheet ("-0.39" is no formula); any text that could run
// as one (a question beginning with "=") is guarded.
QString csvField(const QString& field)
{
    bool number = false;
    field.toDouble(&number);
    const QString safe = number ? field : guardFormula(field);
    // Quotes inside the field are doubled: 5" disk is written as "5"" disk".
    return QLatin1Char('"') + QString(safe).replace(u'"', QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(u',') + QStringLiteral("\r\n");
}

} // namespace

QByteArray statisticsCsv(const std::vector<ExamStatistics>& exams)
{
    QString text = csvLine(statisticsHeader());
    for (const ExamStatistics& exam : exams)
        for (const ItemStatistics& item : exam.items)
            text += csvLine(statisticsRow(exam, item));
    // The mark stands once, before the header. An exam without items adds no row, and no exams at
    // all still give the header.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace examora
