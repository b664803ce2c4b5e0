#pragma once

#include <QString>
#include <optional>

namespace examora
{

// What an answer sheet's QR code holds: which exam, which version, which layout of the sheet
// geometry, and which page of the student's sheet. As text:
//   EXAMORA-SHEET;exam=20261222-093015-482913;version=B;layout=1;page=1;pages=2
// (fields in this order, separated by ';'; the exam's identifier is recorded in EXAMS).
struct SheetCode {
    QString examId;
    int version = 0; // 0 for A
    int layout = 0;
    int page = 1;
    int pages = 1;

    friend bool operator==(const SheetCode&, const SheetCode&) = default;
};

QString sheetCodeText(const SheetCode& code);

// The code a QR code's text holds; none when it is not an answer sheet's.
std::optional<SheetCode> parseSheetCode(const QString& text);

} // namespace examora
