#pragma once

#include <QString>
#include <exception>
#include <string>

namespace examora
{

// Error numbers the program tells apart; the rest only reach the user as text.
namespace errnum
{
constexpr int InvalidUseOfNull = 94;     // a column without a value read as text
constexpr int NoCurrentRecord = 3021;    // a cursor without a current row
constexpr int DataTypeConversion = 3421; // a value that does not fit its column
constexpr int FieldTooSmall = 3163;      // a text longer than its column allows
constexpr int ItemNotFound = 3265;       // a column or table name that does not exist
constexpr int UpdateWithoutEdit = 3020;  // commit without add or edit
constexpr int FieldNotUpdatable = 3164;  // the store assigns this column itself
constexpr int ReadOnly = 3027;           // a read-only cursor or store
constexpr int FileNotFound = 3024;
constexpr int FileInUse = 3045;
constexpr int NotADatabase = 3343;
constexpr int RelatedRecordRequired = 3201;
constexpr int DiskError = 3043;
constexpr int DiskFull = 3026;
constexpr int Locked = 3260;
constexpr int Reserved = 3000; // any other store failure, described by the engine
constexpr int FileError = 75;  // a file step that failed (delete, rename, write)
} // namespace errnum

// An error with a number, a description and the part of the program it came from, as the
// message boxes show them.
class Error : public std::exception
{
public:
    Error(int number, QString description, QString source = QStringLiteral("Examora"));

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

    static Error noCurrentRecord();
    static Error invalidUseOfNull();
    static Error conversion();

private:
    int number_;
    QString description_;
    QString source_;
    std::string what_;
};

// The caption of the exam tools' box for an unexpected error.
inline const QString kCriticalCaption =
    QStringLiteral("Critical Error:  Contact Technical Support");

} // namespace examora
