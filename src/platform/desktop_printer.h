#pragma once

#include "platform/text_printer.h"

namespace examora
{

// Prints a plain text file with QPrinter: on the system's default printer (through CUPS on
// Linux), or into a PDF file when one is named (which is how the layout is checked).
class DesktopPrinter : public TextPrinter
{
public:
    explicit DesktopPrinter(QString pdfFile = {}) : pdfFile_(std::move(pdfFile)) {}
    bool hasDefaultPrinter() override;
    std::optional<QSizeF> defaultPaperPoints() override;
    bool printFile(const QString& path, const PrintSettings& settings) override;

private:
    QString pdfFile_;
};

} // namespace examora
