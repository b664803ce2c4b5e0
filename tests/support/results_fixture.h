#pragma once

// A results fixture small enough to check by hand: six students, five questions, two versions
// whose question and response orders differ. tst_exam_statistics works its figures out.

#include "core/exams/exam_record.h"
#include "core/exams/exam_result.h"

#include <array>
#include <vector>

namespace examora::test
{

// Items (bank letters):
//   0  MC  ABCD  key B
//   1  MC  ABC   key A   (the key is wrong: the strong students choose C)
//   2  TF  AB    key A
//   3  MC  ABCD  key D
//   4  MA  ABC   key AC
// Version A prints them in this order with their responses as stored; version B prints
// items 3, 4, 2, 0, 1 with responses in the orders DCBA, CAB, BA, CDAB, BCA. The questions came
// from the bank rows `bankIds` (10 to 14 unless told).
ExamRecord fixtureExam(const std::array<qint64, 5>& bankIds = {10, 11, 12, 13, 14});

// What each student chose, in bank letters, and their scores:
//        item 0  1  2  3  4       right       total
//   S1 (A)   B  C  A  D  AC     + - + + +      4
//   S2 (B)   B  C  A  A  AC     + - + - +      3
//   S3 (A)   C  A  A  B  A      - + + - -      2
//   S4 (B)   B  B  A  C  C      + - + - -      2
//   S5 (A)   A  B  A  -  C      - - + - -      1
//   S6 (B)   A  B  A  A  -      - - + - -      1
// Version B's students wrote the printed letters: bank B of item 0 (order CDAB) is printed D,
// and so on. Version A sat on 2026-12-01, version B on 2026-12-02.
std::vector<ExamResult> fixtureResults();

// One result of the fixture's exam.
ExamResult fixtureResult(const char* version, const char* name, const char* taken,
                         QStringList answers);

} // namespace examora::test
