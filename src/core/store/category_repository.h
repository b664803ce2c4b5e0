#pragma once

#include "core/store/category.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace examora
{

class Database;

// The categories of the data file (table CATEGORIES), in the order they were added.
class CategoryRepository
{
public:
    explicit CategoryRepository(Database& store) : store_(store) {}

    std::vector<int> keys();
    std::vector<Category> all();
    std::optional<Category> find(int key);
    // The first category (the lowest key) of that name, in any letter case.
    std::optional<Category> findByName(const QString& name);
    // The keys of every category of that name, in any letter case, in order.
    std::vector<int> keysNamed(const QString& name);

    // The names of the categories that hold at least one question, or at least one question
    // marked for exams: each name once (letter case ignored), in the order the store returns
    // them. A category without a name is left out: it cannot be picked by its name.
    QStringList namesWithQuestions();
    QStringList namesWithMarkedQuestions();

    // Adds the category (its key is ignored) and returns the key the store gave it.
    int insert(const Category& category);
    // Writes the four texts of the stored category with the category's key.
    void update(const Category& category);
    // Deletes the category and, in the same statement, every question of it.
    void remove(int key);

private:
    Database& store_;
};

} // namespace examora
