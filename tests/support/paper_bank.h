#pragma once

// Questions for the paper exams' tests, whose texts say what they are: question i reads
// "Q007 ..." and each of its responses "Q007 right ..." or "Q007 wrong ...", so that a test
// can tell from a PDF's text which question stands where and whether a key's letter is right.

#include "core/store/database.h"

#include <QString>

namespace examora::test
{

// The token question i (from 1) starts with, "Q007".
QString questionToken(int i);

// Adds `count` marked questions to category `key`, numbered from `first`: Multiple Choice with
// five responses (one right), Multiple Answer with four (two right), True/False, and Multiple
// Choice with three, in turn. Returns nothing; the bank keys rise in the order added.
void addPaperQuestions(Database& db, int key, int count, int first = 1);

} // namespace examora::test
