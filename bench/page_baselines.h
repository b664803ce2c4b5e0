#pragma once

// The two web pages written as a plain C program writes them, for the benchmarks' baselines:
// the SQLite C API reads OUT_BIN and every text goes, as SQLite hands it over (UTF-8) and
// escaped where it stands, straight into a 64 KiB buffer of the file, which reaches the disk as
// it fills. Nothing of the exam is held beyond one row (and, for the practice page's script,
// one byte per question). The file is put in place as the program puts its pages: a temporary
// file beside it, the disk asked to start on every megabyte, flushed (fdatasync) and renamed
// over the page. The benchmarks check that the bytes equal the program's own pages.

#include <sqlite3.h>
#include <string>

namespace examora::bench
{

// The practice page: OUT_BIN read once for the script (kind and answer), once for the
// questions and once for the answers, as the program reads it.
void writePracticePage(sqlite3* db, const std::string& path, const std::string& title,
                       const std::string& instructions);

// The values of the server page's head, already in their page form (the identifier, the
// password's hash and the quoted texts are computed once by the caller), and what the exam's
// record holds besides its questions.
struct ServerHead {
    std::string id;
    std::string instructions;
    std::string title;
    std::string pfile;
    std::string email;
    std::string emailTo;
    std::string emailServer;
    std::string password;
    std::string made;        // the record's MADE, "yyyy-MM-dd HH:mm:ss.zzz"
    std::string recordTitle; // the record's TITLE, the title as typed
};

// The server page in one pass over OUT_BIN, each question also recorded (EXAMS,
// EXAM_QUESTIONS and EXAM_ORDER) as it is written, in one transaction committed once the page
// is in place, as the program records its server exams.
void writeServerPage(sqlite3* db, const std::string& path, const ServerHead& head);

} // namespace examora::bench
