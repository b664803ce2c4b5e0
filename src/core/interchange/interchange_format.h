#pragma once

#include <QString>
#include <optional>

namespace examora
{

// The file formats questions move in and out through. QTI is written only.
enum class Format { Moodle, Gift, Csv, Qti };

// The format a --format value names ("moodle", "gift", "csv", "qti", any letter case).
std::optional<Format> formatNamed(const QString& name);
// The format a file's extension stands for: .xml, .gift or .txt, .csv, .zip.
std::optional<Format> formatOfFile(const QString& path);

// The format's name for people ("Moodle XML", "GIFT", "CSV", "QTI 2.1").
QString formatTitle(Format format);
bool canImport(Format format);

// The filters of the file choosers, in the form "Moodle XML (*.xml)|*.xml|...".
QString importFilter();
QString exportFilter();

} // namespace examora
