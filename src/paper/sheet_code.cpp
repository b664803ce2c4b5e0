/*
 * Writes and reads the text of an answer sheet's QR code. The two functions mirror each other:
 * parseSheetCode accepts the tag and the fields only in the order sheetCodeText writes them, so a
 * change to one must be made in the other.
 */
#include "paper/sheet_code.h"

#include "core/exams/exam_record.h"

#include <QStringList>

namespace examora
{

namespace
{

const QString kTag = QStringLiteral("EXAMORA-SHEET");

} // namespace

QString sheetCodeText(const SheetCode& code)
{
    return QStringLiteral("%1;exam=%2;version=%3;layout=%4;page=%5;pages=%6")
        .arg(kTag, code.examId, QString(versionLetter(code.version)))
        .arg(code.layout)
        .arg(code.page)
        .arg(code.pages);
}

std::optional<SheetCode> parseSheetCode(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    static const QStringList names = {QStringLiteral("exam"), QStringLiteral("version"),
                                      QStringLiteral("layout"), QStringLiteral("page"),
                                      QStringLiteral("pages")};
    // The tag and five fields make six parts; an exam identifier holding ';' would split into a
    // seventh and be refused.
    if (fields.size() != names.size() + 1 || fields[0] != kTag)
        return std::nullopt;
    QStringList values;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& field = fields[i + 1];
        const QString prefix = names[i] + QLatin1Char('=');
        if (!field.startsWith(prefix))
            return std::nullopt;
        values << field.mid(prefix.size());
    }
    SheetCode code;
    code.examId = values[0];
    if (code.examId.isEmpty() || values[1].size() != 1)
        return std::nullopt;
    code.version = versionOfLetter(values[1][0]);
    bool layoutOk = false, pageOk = false, pagesOk = false;
    code.layout = values[2].toInt(&layoutOk);
    code.page = values[3].toInt(&pageOk);
    code.pages = values[4].toInt(&pagesOk);
    // page=3 with pages=2 is refused, as is page=0, which also keeps pages at 1 or more. The
    // layout need only be a number here: sheetGeometry returns none for one it does not know.
    if (code.version < 0 || !layoutOk || !pageOk || !pagesOk || code.page < 1 ||
        code.page > code.pages)
        return std::nullopt;
    return code;
}

} // namespace examora
