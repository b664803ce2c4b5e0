#pragma once

#include <QString>

namespace examora
{

class Database;
struct Platform;

// The file types the Save As chooser offers for a practice quiz page: the page of
// write_practice_page, or the one for phones and screen readers.
inline const QString kPracticePageFilter = QStringLiteral(
    "HTML Files (*.htm)|*.htm|HTML Files for phones and screen readers (*.htm)|*.htm");
inline constexpr int kModernPracticePage = 1; // the file type of the second

// The practice quiz generator of the exam generator wizard: asks for a file name, writes the
// page for the exam in OUT_BIN (write_practice_page, or ModernPracticePage for the second file
// type) and offers to show it in the default web
// browser. Cancel ends it quietly; a failure is shown with report_critical_error, leaves no page
// (a file that was there stays as it was) and nothing is offered.
void create_java(Platform& platform, Database& store, const QString& title,
                 const QString& instructions);

} // namespace examora
