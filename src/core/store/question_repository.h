#pragma once

#include "core/store/question.h"

#include <optional>
#include <vector>

namespace examora
{

class Database;

// The questions of the data file (table QUESTIONS). Every value is bound, never pasted into
// the statements; each statement is prepared once per connection and reused.
class QuestionRepository
{
public:
    explicit QuestionRepository(Database& store) : store_(store) {}

    // The row ids of a category's questions in the editor's order: by MODIFIED, a question
    // never written back first, questions of equal time in the order they were added.
    std::vector<qint64> idsInCategory(int categoryKey);
    // The same questions, whole.
    std::vector<Question> inCategory(int categoryKey);
    // One question by its row id; none when it is gone.
    std::optional<Question> find(qint64 id);

    // Adds the question (its id is ignored) and returns the new row's id. A new row comes last
    // in the order of addition.
    qint64 insert(const Question& question);
    // Puts a deleted question back as it was stored: under its own id, with every column
    // (MODIFIED included), so it takes its old place in the editor's order.
    void restore(const Question& question);
    // Writes every column of the stored question with the question's id.
    void update(const Question& question);
    void remove(qint64 id);

    // How many questions are marked for exams, in all categories or in one.
    int countIncluded();
    int countIncluded(int categoryKey);
    // How many questions the category holds.
    int countInCategory(int categoryKey);
    // Clears the marks of a category's questions in one statement.
    void unselectAll(int categoryKey);
    // The marked questions of a category, in the editor's order.
    std::vector<Question> includedInCategory(int categoryKey);
    // True when the question's category already holds a question of the same type, text,
    // responses and correct letters, compared exactly (an empty response and one without a
    // value are the same); found through the index of the texts' first characters.
    bool holdsSame(const Question& question);
    // True when the data file holds no question at all.
    bool isEmpty();
    // How many questions belong to a category: to any, or to the categories of one name
    // (letter case ignored; categories that share the name count together).
    int countInCategories();
    int countInCategoriesNamed(const QString& name);

private:
    Database& store_;
};

} // namespace examora
