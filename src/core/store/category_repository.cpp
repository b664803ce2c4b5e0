/*
 * Reads and writes the rows of CATEGORIES, with one prepared statement per call and nothing cached
 * here. Whole rows are read through a shared SELECT and rowOf, and written through bindTexts, so
 * the column order in the SQL and in those helpers must change together. Lookups by key or name
 * return no value when nothing matches.
 */
#include "core/store/category_repository.h"

#include "core/store/database.h"
#include "core/store/question.h"

namespace examora
{

namespace
{

// Ends in a space because callers append their WHERE or ORDER BY directly. rowOf reads these
// columns by position.
const QString kSelect =
    QStringLiteral("SELECT KEY, CATEGORY, TITLE, AUTHOR, COURSE FROM CATEGORIES ");

Category rowOf(const Statement& row)
{
    return {int(row.integer(0)), orEmpty(row.text(1)), orEmpty(row.text(2)), orEmpty(row.text(3)),
            orEmpty(row.text(4))};
}

// Takes the statement by value, so callers can pass a freshly prepared one that lives until its
// last row is read.
QStringList namesOf(Statement rows)
{
    QStringList names;
    while (rows.step())
        if (const QString name = orEmpty(rows.text(0)); !name.isEmpty())
            names << name;
    return names;
}

// The join gives one row per question and drops categories without any; DISTINCT folds the rest to
// one row per name.
const QString kNamesWithQuestions =
    QStringLiteral("SELECT DISTINCT CATEGORIES.CATEGORY FROM CATEGORIES INNER JOIN QUESTIONS ON "
                   "CATEGORIES.KEY = QUESTIONS.CAT_KEY");

// Fills parameters 1 to 4, which insert and update both list in this order; update adds the key as
// the fifth.
void bindTexts(Statement& statement, const Category& c)
{
    statement.bindText(1, c.category);
    statement.bindText(2, c.title);
    statement.bindText(3, c.author);
    statement.bindText(4, c.course);
}

} // namespace

std::vector<int> CategoryRepository::keys()
{
    auto rows = store_.prepare(QStringLiteral("SELECT KEY FROM CATEGORIES ORDER BY KEY"));
    std::vector<int> keys;
    while (rows.step())
        keys.push_back(int(rows.integer(0)));
    return keys;
}

std::vector<Category> CategoryRepository::all()
{
    auto rows = store_.prepare(kSelect + QStringLiteral("ORDER BY KEY"));
    std::vector<Category> categories;
    while (rows.step())
        categories.push_back(rowOf(rows));
    return categories;
}

std::optional<Category> CategoryRepository::find(int key)
{
    auto row = store_.prepare(kSelect + QStringLiteral("WHERE KEY = ?"));
    row.bindInteger(1, key);
    if (!row.step())
        return std::nullopt;
    return rowOf(row);
}

QStringList CategoryRepository::namesWithQuestions()
{
    return namesOf(store_.prepare(kNamesWithQuestions));
}

QStringList CategoryRepository::namesWithMarkedQuestions()
{
    // The condition tests single questions, so one marked question is enough to list its category.
    return namesOf(
        store_.prepare(kNamesWithQuestions + QStringLiteral(" WHERE QUESTIONS.INCLUDE = '1'")));
}

std::optional<Category> CategoryRepository::findByName(const QString& name)
{
    // Names may repeat: with keys 3 and 8 under one name, this gives 3, while keysNamed gives
    // both.
    auto row = store_.prepare(kSelect + QStringLiteral("WHERE CATEGORY = ? ORDER BY KEY LIMIT 1"));
    row.bindText(1, name);
    if (!row.step())
        return std::nullopt;
    return rowOf(row);
}

std::vector<int> CategoryRepository::keysNamed(const QString& name)
{
    auto rows = store_.prepare(
        QStringLiteral("SELECT KEY FROM CATEGORIES WHERE CATEGORY = ? ORDER BY KEY"));
    rows.bindText(1, name);
    std::vector<int> keys;
    while (rows.step())
        keys.push_back(int(rows.integer(0)));
    return keys;
}

int CategoryRepository::insert(const Category& category)
{
    auto statement = store_.prepare(QStringLiteral(
        "INSERT INTO CATEGORIES (CATEGORY, TITLE, AUTHOR, COURSE) VALUES (?, ?, ?, ?)"));
    bindTexts(statement, category);
    statement.run();
    // Must be read before another insert on this connection replaces it.
    return int(store_.lastInsertId());
}

// A key that is not stored matches no row: nothing is written and no error is raised.
void CategoryRepository::update(const Category& category)
{
    auto statement = store_.prepare(QStringLiteral(
        "UPDATE CATEGORIES SET CATEGORY = ?, TITLE = ?, AUTHOR = ?, COURSE = ? WHERE KEY = ?"));
    bindTexts(statement, category);
    statement.bindInteger(5, category.key);
    statement.run();
}

// An unknown key deletes nothing, without an error. SQLite runs the cascade only while foreign
// keys are enforced on the connection.
void CategoryRepository::remove(int key)
{
    // The questions go with their category: CAT_KEY cascades on delete.
    auto statement = store_.prepare(QStringLiteral("DELETE FROM CATEGORIES WHERE KEY = ?"));
    statement.bindInteger(1, key);
    statement.run();
}

} // namespace examora
