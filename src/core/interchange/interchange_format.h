#pragma once

#include <QString>
#include <optional>

namespace examora
{

// The file formats questions move in and out through. Aiken is read only, QTI written only.
enum class Format { Moodle, Gift, Aiken, Csv, Qti };

// The format a --format value names ("moodle", "gift", "aiken", "csv", "qti", any letter case).
std::optional<Format> formatNamed(const QString& name);
// The format a file's extension stands for: .xml, .gift or .txt, .csv, .zip. (A .txt file the
// importer finds to be Aiken is read as Aiken.)
std::optional<Format> formatOfFile(const QString& path);

// The format's name for people ("Moodle XML", "GIFT", "CSV", "QTI 2.1").
QString formatTitle(Format format);
bool canImport(Format format);
bool canExport(Format format);

// The filters of the file choosers, in the form "Moodle XML (*.xml)|*.xml|...".
QString importFilter();
QString exportFilter();

} // namespace examora
