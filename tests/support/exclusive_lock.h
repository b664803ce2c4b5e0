#pragma once

// Another program holding the data file: an exclusive lock on it through a connection of its
// own, which neither reads nor writes of the program get past until it is released. With
// `begin` "BEGIN IMMEDIATE" it is a program in the middle of a change instead: reads go on,
// writes do not.

#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace examora::test
{

class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString& dataFile, const char* begin = "BEGIN EXCLUSIVE")
    {
        if (sqlite3_open(QFile::encodeName(dataFile).constData(), &db_) != SQLITE_OK ||
            sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("cannot lock %s", qPrintable(dataFile));
    }
    ~ExclusiveLock() { release(); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    void release()
    {
        if (!db_)
            return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace examora::test
