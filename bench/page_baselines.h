#pragma once

// The two web pages composed the plain way, for the benchmarks' baselines: one pass over OUT_BIN
// with the SQLite C API, every text taken as SQLite hands it over (UTF-8) and appended to the
// sections of the page, which are then joined. The benchmarks check that the bytes equal the
// program's own pages.

#include <sqlite3.h>
#include <string>

namespace examora::bench
{

std::string composePracticePage(sqlite3* db, const std::string& title,
                                const std::string& instructions);

// The values of the server page's head, already in their page form (the identifier, the
// password's hash and the quoted texts are computed once by the caller).
struct ServerHead {
    std::string id;
    std::string instructions;
    std::string title;
    std::string pfile;
    std::string email;
    std::string emailTo;
    std::string emailServer;
    std::string password;
};

std::string composeServerPage(sqlite3* db, const ServerHead& head);

} // namespace examora::bench
