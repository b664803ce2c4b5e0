/*
 * Keeps recorded exams by id, each with the sheet geometry worked out for its versions, and looks
 * them up from a scanned sheet's code. The store is read only while the catalog is filled;
 * fromStore then hands it out as const. Lookups return pointers into the map, or null, so they
 * hold only while nothing more is added.
 */
#include "scan/sheet_catalog.h"

#include "core/exams/exam_record_repository.h"
#include "paper/answer_sheets.h"

namespace examora
{

// An exam goes in whole or not at all, so a version number can index its geometries directly.
void SheetCatalog::add(const ExamRecord& exam)
{
    Entry entry{exam, {}};
    const PaperSize paper = paperNamed(exam.paper).value_or(PaperSize::A4);
    for (const std::vector<PlacedQuestion>& version : exam.versions) {
        auto geometry = sheetGeometry(paper, responseCounts(version), exam.sheetLayout);
        if (!geometry)
            return; // a layout this program does not read: its sheets are not known here
        entry.versions.push_back(std::move(*geometry));
    }
    exams_.insert(exam.id, std::move(entry));
}

const ExamRecord* SheetCatalog::exam(const QString& id) const
{
    const auto it = exams_.constFind(id);
    return it == exams_.cend() ? nullptr : &it->exam;
}

const SheetGeometry* SheetCatalog::geometry(const SheetCode& code) const
{
    const auto it = exams_.constFind(code.examId);
    if (it == exams_.cend() || code.version < 0 || code.version >= int(it->versions.size()))
        return nullptr;
    const SheetGeometry& g = it->versions[size_t(code.version)];
    // readSheet takes pages[page - 1] from the result, so page 0, or page 5 of 4, must be turned
    // away here.
    if (g.layout != code.layout || code.pages != int(g.pages.size()) || code.page < 1 ||
        code.page > code.pages)
        return nullptr;
    return &g;
}

std::shared_ptr<const SheetCatalog> SheetCatalog::fromStore(Database& store)
{
    auto catalog = std::make_shared<SheetCatalog>();
    ExamRecordRepository exams(store);
    for (const QString& id : exams.ids()) {
        const auto exam = exams.find(id);
        if (exam && exam->kind == ExamKind::Paper && exam->sheetLayout > 0)
            catalog->add(*exam);
    }
    return catalog;
}

} // namespace examora
