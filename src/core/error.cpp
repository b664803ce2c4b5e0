/*
 * Builds the program's errors and the text shown for them.
 */
#include "core/error.h"

namespace examora
{

// what_ is declared last and so is set last, when the number and description that errorText reads
// are in place.
Error::Error(ErrorNumber number, QString description, QString source)
    : code_(number), description_(std::move(description)), source_(std::move(source)),
      what_(errorText(*this).toStdString())
{
}

Error Error::noCurrentRecord()
{
    return Error(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
}

Error Error::invalidUseOfNull()
{
    return Error(ErrorNumber::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

// For noCurrentRecord this gives "3021 No current record."; the source is left out.
QString errorText(const Error& error)
{
    return QString::number(error.number()) + QLatin1Char(' ') + error.description();
}

} // namespace examora
