#include "core/store/value.h"

#include "core/error.h"

namespace examora
{

namespace
{

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

qlonglong toWhole(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0; // True is -1, as the program's booleans count
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (d != d || d > 9.2e18 || d < -9.2e18)
            throw Error::conversion();
        return qRound64(d);
    }
    default: {
        bool ok = false;
        const QString text = value.toString().trimmed();
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        if (!ok)
            throw Error::conversion();
        return qRound64(d);
    }
    }
}

} // namespace

QVariant toStored(const ColumnDef& column, const QVariant& value)
{
    if (column.type == ColumnType::Key)
        throw Error(ErrorNumber::FieldNotUpdatable, QStringLiteral("Field can't be updated."));
    if (isNull(value))
        return QVariant();
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo: {
        QString text;
        if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (value.typeId() == QMetaType::QDateTime)
            text = value.toDateTime().toString(QString::fromLatin1(kStoredDateTimeFormat));
        else if (value.canConvert<QString>())
            text = value.toString();
        else
            throw Error::conversion();
        if (column.type == ColumnType::Text && text.size() > column.size)
            throw Error(ErrorNumber::FieldTooSmall,
                        QStringLiteral("The field is too small to accept the amount of data you "
                                       "attempted to add.  Try inserting or pasting less data."));
        return text;
    }
    case ColumnType::Integer: {
        const qlonglong n = toWhole(value);
        if (n < -32768 || n > 32767)
            throw Error::conversion();
        return QVariant(int(n));
    }
    case ColumnType::Long: {
        const qlonglong n = toWhole(value);
        if (n < INT32_MIN || n > INT32_MAX)
            throw Error::conversion();
        return QVariant(int(n));
    }
    case ColumnType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.compare("True", Qt::CaseInsensitive) == 0)
                return 1;
            if (t.compare("False", Qt::CaseInsensitive) == 0)
                return 0;
        }
        return toWhole(value) != 0 ? 1 : 0;
    }
    case ColumnType::DateTime: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dt = value.toDate().startOfDay();
        else {
            const QString t = value.toString().trimmed();
            dt = QDateTime::fromString(t, QString::fromLatin1(kStoredDateTimeFormat));
            if (!dt.isValid())
                dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        }
        if (!dt.isValid())
            throw Error::conversion();
        return dt.toString(QString::fromLatin1(kStoredDateTimeFormat));
    }
    case ColumnType::Key:
        break;
    }
    return value;
}

QVariant fromStored(const ColumnDef* column, const QVariant& stored)
{
    if (isNull(stored))
        return QVariant();
    if (!column)
        return stored;
    switch (column->type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return stored.toString();
    case ColumnType::Key:
    case ColumnType::Integer:
    case ColumnType::Long: {
        bool ok = false;
        const qlonglong n = stored.toLongLong(&ok);
        if (!ok)
            return stored; // a foreign value kept as it was stored
        if (n >= INT32_MIN && n <= INT32_MAX)
            return QVariant(int(n));
        return QVariant(n);
    }
    case ColumnType::Boolean:
        return QVariant(stored.toLongLong() != 0);
    case ColumnType::DateTime: {
        const QString t = stored.toString();
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(kStoredDateTimeFormat));
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        return dt.isValid() ? QVariant(dt) : stored;
    }
    }
    return stored;
}

QString textOf(const QVariant& value)
{
    if (isNull(value))
        throw Error::invalidUseOfNull();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

int intOf(const QVariant& value)
{
    if (isNull(value))
        throw Error::invalidUseOfNull();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return int(toWhole(value));
}

bool boolOf(const QVariant& value)
{
    if (isNull(value))
        throw Error::invalidUseOfNull();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return toWhole(value) != 0;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString& text)
{
    return trimBlanks(text).isEmpty();
}

bool isBlank(const QVariant& value)
{
    return isNull(value) || isBlank(value.toString());
}

bool equalsText(const QVariant& value, const QString& text)
{
    return !isNull(value) && value.toString() == text;
}

} // namespace examora
