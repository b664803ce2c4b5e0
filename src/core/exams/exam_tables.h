#pragma once

#include <QStringList>

namespace examora
{

// The tables that record every exam the program gave, beside the bank's own five:
//   EXAMS           one row per exam, under its identifier EXAM_ID
//   EXAM_QUESTIONS  the exam's questions as given, once each (ITEM 0, 1, ... in bank-key order)
//   EXAM_ORDER      per version (A, B, ...) and position (1, 2, ...): the question placed there,
//                   its responses' printed order and its correct letters as printed
//   EXAM_RESULTS    one row per scanned sheet or server results row stored against an exam
//   EXAM_ANSWERS    per result and position (1, 2, ...): the letters marked, as printed
// Every statement creates its table only when it is missing, so the same list makes a new bank
// and upgrades an old one.
QStringList examTableStatements();

} // namespace examora
