#pragma once

#include <QString>

namespace examora
{

class Database;
class Prompt;
class RandomSource;

// The category choice that stands for every category.
inline const QString kAllCategories = QStringLiteral("All Available Categories");

// Chooses one exam's questions into OUT_BIN, in exam order, through the scratch table TMP:
// drawn at random from one category or all (`use_random`), or the questions marked for exams
// of one category or all (`use_selected`), in MODIFIED order or shuffled. Reports its own
// failures in a message box and always returns; the callers read OUT_BIN whatever happened.
void create_outbin(Database& store, Prompt& prompt, RandomSource& random, bool use_random,
                   const QString& random_category, int question_count, bool use_selected,
                   const QString& selected_category, bool shuffle_order);

} // namespace examora
