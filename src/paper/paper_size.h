#pragma once

#include <QLocale>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <optional>

namespace examora
{

// The two paper sizes a paper exam is printed on.
enum class PaperSize { A4, Letter };

QPageSize pageSizeOf(PaperSize paper);
// The page in points (1/72 inch), portrait.
QSizeF pointsOf(PaperSize paper);

// "A4" or "Letter", as the window lists them and the exam's record keeps them.
QString paperName(PaperSize paper);
// The size a name stands for, in any letter case ("a4", "letter"); none for any other.
std::optional<PaperSize> paperNamed(const QString& name);

// The size to offer first: the default printer's paper when it is one of the two (within a few
// points), else the one the locale's country uses (Letter in the Americas' Letter countries and
// the Philippines, A4 everywhere else).
PaperSize defaultPaper(const std::optional<QSizeF>& printerPaperPoints,
                       const QLocale& locale = QLocale::system());

} // namespace examora
