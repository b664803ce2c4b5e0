#pragma once

#include <QString>
#include <exception>
#include <string>

namespace examora
{

// The error numbers the program raises or tells apart. The numbers are the ones the message
// boxes show; any other failure of the store reaches the user as Reserved with SQLite's text.
enum class ErrorNumber : int {
    OutOfMemory = 7,              // a file or a task too large for the memory there is
    TypeMismatch = 13,            // a setting read as a number that is none
    InternalError = 51,           // a failure the program has no number of its own for
    DeviceError = 57,             // a page or file that could not be written
    FileAlreadyExists = 58,       // a store file that must not exist yet
    DiskFull = 61,                // the disk refused the rest of a file
    PermissionDenied = 70,        // a file or folder the user may not write
    FileAccess = 75,              // a file step that failed (delete, rename, write)
    PathNotFound = 76,            // a folder that does not exist
    InvalidFileFormat = 321,      // a file to import that does not follow its format
    InvalidUseOfNull = 94,        // a column without a value read as text
    PrinterError = 482,           // no default printer, or a job it did not take
    NoCurrentRecord = 3021,       // no row where one was needed (an empty exam, an empty script)
    DuplicateKey = 3022,          // a record under a key that is already taken (an exam's id)
    FileNotFound = 3024,          // the data file is missing
    FileInUse = 3045,             // another copy of the program or another program holds the file
    FieldTooSmall = 3163,         // a text longer than its column takes
    RelatedRecordRequired = 3201, // a question of a category that does not exist
    Locked = 3260,                // the data file is locked by another program
    NotADatabase = 3343,          // a file that is not a data file of this program
    ObjectClosed = 3420,          // the store was closed
    DataTypeConversion = 3421,    // a value that does not fit its column
    ReadOnly = 3027,              // the store or a table cannot be written
    DiskError = 3043,             // the disk failed while the store read or wrote
    StoreDiskFull = 3026,         // the disk filled up while the store wrote
    Reserved = 3000,              // any other failure of the store, described by SQLite
};

// An error with its number, its description and the part of the program it came from, as the
// message boxes show them.
class Error : public std::exception
{
public:
    Error(ErrorNumber number, QString description, QString source = QStringLiteral("Examora"));

    ErrorNumber code() const { return code_; }
    int number() const { return int(code_); }
    bool is(ErrorNumber number) const { return code_ == number; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

    static Error noCurrentRecord();
    static Error invalidUseOfNull();
    // What a command reports when an allocation fails: it changed nothing.
    static Error outOfMemory();

private:
    ErrorNumber code_;
    QString description_;
    QString source_;
    std::string what_;
};

// The error as most boxes show it: its number, one blank and its description.
QString errorText(const Error& error);

// The caption of the exam tools' box for an unexpected error.
inline const QString kCriticalCaption =
    QStringLiteral("Critical Error:  Contact Technical Support");

} // namespace examora
