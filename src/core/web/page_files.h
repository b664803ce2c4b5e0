#pragma once

#include "core/error.h"
#include "core/web/server_page.h"

#include <QString>
#include <optional>

namespace examora
{

class Clock;
class Database;
class RandomSource;

// The two page generators' work on the file the author chose: each reads the exam in OUT_BIN
// once, writes the page at `path` (created, or replaced without a question) and reports the
// error that stopped it, if any. They show nothing: the windows tell the author. The page takes
// the file's name only once it is complete: after any failure there is no file at `path`, or
// the one that was there is left as it was. A path that is one of the bank's own files is
// refused before anything is read or written (refuseBankTarget).

// The practice quiz page. The file is opened before the exam is read, so a file that cannot be
// written is reported even for an empty exam (3021).
std::optional<Error> save_practice_page(Database& store, const QString& path, const QString& title,
                                        const QString& instructions);

// The practice quiz page for phones and screen readers, its keys hashed with `salt`. An empty
// exam (3021) is found before the file is opened.
std::optional<Error> save_modern_practice_page(Database& store, const QString& path,
                                               const QString& title, const QString& instructions,
                                               const QString& salt);

// The server exam page, with `fileTitle` (the file's name without its folder) in its head. An
// empty exam (3021) is found before the file is opened. The exam is recorded under the page's
// `id` (ExamRecordRepository), one version in OUT_BIN's order with its responses as stored,
// from the bank rows `questionIds` (the selection's, in OUT_BIN's order; a question past their
// end is recorded without one); the record is committed only once the page is in place, and
// a failure records nothing.
std::optional<Error> save_server_page(Database& store, const QString& path,
                                      const QString& fileTitle, const ServerExamOptions& options,
                                      Clock& clock, RandomSource& random,
                                      const std::vector<qint64>& questionIds = {});

// The server exam as a PHP page (PhpPage), with `fileTitle` in its head and the password as
// its bcrypt hash. An empty exam (3021) is found before the file is opened. The exam is
// recorded under the page's `id` as save_server_page records its own.
std::optional<Error> save_php_page(Database& store, const QString& path, const QString& fileTitle,
                                   const ServerExamOptions& options, Clock& clock,
                                   RandomSource& random,
                                   const std::vector<qint64>& questionIds = {});

} // namespace examora
