#pragma once

#include "core/store/question.h"

#include <optional>

namespace examora
{

class Database;

// The server engine's text (table script, column program): the first row's value.
class ScriptRepository
{
public:
    explicit ScriptRepository(Database& store) : store_(store) {}

    // The stored engine text; none when the table has no row, and an empty Text when the row's
    // value is missing.
    std::optional<Text> program();
    // Replaces the first row's text, or adds the row when there is none.
    void setProgram(const QString& text);

private:
    Database& store_;
};

} // namespace examora
