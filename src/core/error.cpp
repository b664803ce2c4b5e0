#include "core/error.h"

namespace examora
{

Error::Error(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_((QString::number(number_) + QLatin1Char(' ') + description_).toStdString())
{
}

Error Error::noCurrentRecord()
{
    return Error(errnum::NoCurrentRecord, QStringLiteral("No current record."));
}

Error Error::invalidUseOfNull()
{
    return Error(errnum::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

Error Error::conversion()
{
    return Error(errnum::DataTypeConversion, QStringLiteral("Data type conversion error."));
}

} // namespace examora
