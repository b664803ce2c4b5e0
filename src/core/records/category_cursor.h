#pragma once

#include "core/records/record_cursor.h"
#include "core/store/category.h"
#include "core/store/category_repository.h"

namespace examora
{

class Database;

// The categories as the main window browses them, in the order they were added. A category left
// is written back as its boxes hold it; a new one is stored with the blanks at both ends of its
// texts removed.
class CategoryCursor : public RecordCursor
{
public:
    enum Column { Name, Title, Author, Course };

    explicit CategoryCursor(Database& store);

    // The KEY of the held category; 0 for none.
    int loadedKey() const { return record_.key; }

    QVariant value(int column) const override;
    void setValue(int column, const QVariant& value) override;

protected:
    std::vector<qint64> fetchIds() override;
    bool readRecord(qint64 id) override;
    void resetRecord() override;
    qint64 insertRecord() override;
    void updateRecord() override;
    void removeRecord(qint64 id) override;

private:
    CategoryRepository categories_;
    Category record_;
};

} // namespace examora
