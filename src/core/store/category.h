#pragma once

#include <QString>

namespace examora
{

// One row of CATEGORIES. A column without a value reads as the empty text: no reader tells the
// two apart.
struct Category {
    int key = 0; // KEY, assigned by the store; 0 while not stored
    QString category;
    QString title;
    QString author;
    QString course;

    friend bool operator==(const Category&, const Category&) = default;
};

} // namespace examora
