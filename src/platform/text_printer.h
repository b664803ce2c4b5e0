#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

namespace examora
{

struct PrintSettings {
    QString fontFamily = QStringLiteral("Times New Roman");
    double pointSize = 11.25;
    // Margins in twips (1/1440 inch).
    int leftTwips = 1440;
    int topTwips = 1440;
    int rightTwips = 1440;
    int bottomTwips = 1440;
    bool landscape = false;
};

// Prints a plain text file on the default printer without showing a dialog.
class TextPrinter
{
public:
    virtual ~TextPrinter() = default;
    // Whether the system names a default printer for printFile to print on.
    virtual bool hasDefaultPrinter() = 0;
    // The size of the default printer's paper in points (1/72 inch), none without a default
    // printer or when it does not say.
    virtual std::optional<QSizeF> defaultPaperPoints() { return std::nullopt; }
    // Prints a UTF-8 text file with CR LF line breaks, wrapping long lines and breaking pages.
    // False when the file cannot be read or the printer does not take the job.
    virtual bool printFile(const QString& path, const PrintSettings& settings) = 0;
};

} // namespace examora
