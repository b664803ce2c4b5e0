/*
 * Writes the table that sheetGeometry computes as JSON, one entry for each version of the exam.
 * The layout, paper and page size stand once at the root, since they are the same for every
 * version; the bubbles differ with each version's response counts. The helpers turn one rectangle
 * and one page into objects, and sheetGeometryJson nests them by version and page.
 */
#include "paper/sheet_geometry_json.h"

#include "paper/answer_sheets.h"
#include "paper/sheet_geometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace examora
{

namespace
{

// Rectangles are given by their top-left corner, unlike the marks and bubbles, whose x and y are
// the centre.
QJsonObject rect(const QRectF& r)
{
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

QJsonObject page(const SheetPage& p)
{
    QJsonArray corners;
    for (const CornerMark& m : p.corners)
        corners.append(QJsonObject{{"x", m.centre.x()}, {"y", m.centre.y()}, {"side", m.side}});
    QJsonArray number;
    for (const DigitBubble& b : p.studentNumber)
        number.append(QJsonObject{{"digit", b.digit},
                                  {"value", b.value},
                                  {"x", b.centre.x()},
                                  {"y", b.centre.y()},
                                  {"r", b.radius}});
    QJsonArray answers;
    for (const AnswerBubble& b : p.answers)
        answers.append(QJsonObject{{"question", b.question},
                                   {"letter", QString(b.letter)},
                                   {"x", b.centre.x()},
                                   {"y", b.centre.y()},
                                   {"r", b.radius}});
    // The heading, number label, digit boxes, instructions and question labels are not exported,
    // so a field added to SheetPage reaches other tools only when it is added here too.
    return {{"page", p.page},          {"cornerMarks", corners},
            {"qr", rect(p.qr)},        {"nameBox", rect(p.nameBox)},
            {"studentNumber", number}, {"answers", answers}};
}

} // namespace

QByteArray sheetGeometryJson(const ExamRecord& exam, PaperSize paper)
{
    QJsonArray versions;
    QSizeF size;
    for (int v = 0; v < int(exam.versions.size()); ++v) {
        // No layout is passed, so the default kSheetLayout applies. sheetGeometry must know that
        // number, because the result is dereferenced without a check; the root's "layout" names
        // the same constant.
        const auto geometry = sheetGeometry(paper, responseCounts(exam.versions[size_t(v)]));
        size = geometry->page;
        QJsonArray pages;
        for (const SheetPage& p : geometry->pages)
            pages.append(page(p));
        versions.append(QJsonObject{{"version", QString(versionLetter(v))}, {"pages", pages}});
    }
    const QJsonObject root{{"exam", exam.id},
                           {"layout", kSheetLayout},
                           {"paper", paperName(paper)},
                           {"unit", "pt"},
                           {"origin", "top-left, y downwards"},
                           {"pageWidth", size.width()},
                           {"pageHeight", size.height()},
                           {"versions", versions}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace examora
