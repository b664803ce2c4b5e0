#pragma once

#include "core/exams/exam_record.h"
#include "paper/sheet_code.h"
#include "paper/sheet_geometry.h"

#include <QHash>
#include <memory>

namespace examora
{

class Database;

// The recorded exams whose sheets a scan may hold, read from the store once before the pages
// are read (off the window's thread, the pages never touch the store), with each version's
// sheet geometry.
class SheetCatalog
{
public:
    void add(const ExamRecord& exam);

    const ExamRecord* exam(const QString& id) const;
    // The sheet of the code's version, none when the exam, the version or the layout is not
    // one this catalog knows.
    const SheetGeometry* geometry(const SheetCode& code) const;

    // Every paper exam of the store that has answer sheets.
    static std::shared_ptr<const SheetCatalog> fromStore(Database& store);

private:
    struct Entry {
        ExamRecord exam;
        std::vector<SheetGeometry> versions;
    };
    QHash<QString, Entry> exams_;
};

} // namespace examora
