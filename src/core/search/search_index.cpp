#include "core/search/search_index.h"

#include "core/store/database.h"

#include <QStringList>
#include <limits>

namespace examora
{

namespace
{

// The release's definition of the index; a marker of another number means another definition,
// and the index is built again.
constexpr int kIndexDefinition = 2;

// The columns the words are looked for in, as QUESTIONS names them.
const char* const kSearched[] = {"QUESTION",  "RESPONSEA", "RESPONSEB",  "RESPONSEC",
                                 "RESPONSED", "RESPONSEE", "EXPLANATION"};

const QString kMarker = QStringLiteral("SEARCH_MARKER");
const QString kInsertTrigger = QStringLiteral("QUESTIONS_SEARCH_INSERT");
const QString kDeleteTrigger = QStringLiteral("QUESTIONS_SEARCH_DELETE");
const QString kUpdateTrigger = QStringLiteral("QUESTIONS_SEARCH_UPDATE");

// How many questions go into the index per statement while it is built: the progress box moves
// between them.
constexpr int kBuildChunk = 8192;

QString table()
{
    return QString::fromLatin1(kSearchTable);
}

// The searched columns joined by ", ", each after `prefix`.
QString searched(const QString& prefix = {})
{
    QStringList names;
    for (const char* c : kSearched)
        names << prefix + QString::fromLatin1(c);
    return names.join(QStringLiteral(", "));
}

QString tokenizerOption()
{
    QStringList words{QString::fromLatin1(kSearchTokenizer)};
    for (const char* a : kSearchTokenizerArguments)
        words << QString::fromLatin1(a);
    return words.join(QLatin1Char(' '));
}

QStringList createStatements()
{
    const QString t = table();
    // External content: the texts stay in QUESTIONS only. detail=none keeps no positions, since
    // every word is looked for on its own, never as a phrase or in one column; prefix indexes
    // answer the first letters of a word without reading every longer word. columnsize=0 keeps
    // no table of the texts' lengths, which only ranking needs (the questions come in the
    // order they were added): one write less for every save.
    const QString index =
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='QUESTIONS', "
                       "content_rowid='rowid', tokenize='%3', prefix='1 2 3', detail=none, "
                       "columnsize=0)")
            .arg(t, searched(), tokenizerOption());
    const QString insertNew = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.rowid, %3);")
                                  .arg(t, searched(), searched(QStringLiteral("new.")));
    // The index forgets a row by being told the words it was given for it: the old values.
    const QString deleteOld =
        QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.rowid, %3);")
            .arg(t, searched(), searched(QStringLiteral("old.")));
    // The editor writes every column back each time a question is left; the index changes only
    // when a text did, compared as stored (the columns' own collation ignores letter case).
    QStringList changed;
    for (const char* c : kSearched)
        changed << QStringLiteral("old.%1 COLLATE BINARY IS NOT new.%1").arg(QLatin1String(c));
    return {
        index,
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON QUESTIONS BEGIN %2 END")
            .arg(kInsertTrigger, insertNew),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON QUESTIONS BEGIN %2 END")
            .arg(kDeleteTrigger, deleteOld),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON QUESTIONS WHEN %3 BEGIN %4 %5 END")
            .arg(kUpdateTrigger, searched(), changed.join(QStringLiteral(" OR ")), deleteOld,
                 insertNew),
        QStringLiteral("CREATE TABLE %1 (DEFINITION INTEGER NOT NULL) STRICT").arg(kMarker),
    };
}

qint64 single(Statement statement)
{
    return statement.step() ? statement.integer(0) : 0;
}

// The id that ends the chunk after `after`; the last chunk takes whatever is left.
qint64 chunkEnd(Database& store, qint64 after)
{
    auto end = store.prepare(QStringLiteral(
        "SELECT rowid FROM QUESTIONS WHERE rowid > ? ORDER BY rowid LIMIT 1 OFFSET ?"));
    end.bindInteger(1, after);
    end.bindInteger(2, kBuildChunk - 1);
    return end.step() ? end.integer(0) : std::numeric_limits<qint64>::max();
}

// Puts every question into the index, a chunk of rows per statement in the order of their
// ids; false when `progress` asked to stop.
bool fill(Database& store, const ProgressCallback& progress)
{
    const qint64 total = single(store.prepare(QStringLiteral("SELECT count(*) FROM QUESTIONS")));
    const QString insert = QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM "
                                          "QUESTIONS WHERE rowid > ? AND rowid <= ?")
                               .arg(table(), searched());
    qint64 after = std::numeric_limits<qint64>::min();
    qint64 done = 0;
    while (done < total) {
        const qint64 last = chunkEnd(store, after);
        auto chunk = store.prepare(insert);
        chunk.bindInteger(1, after);
        chunk.bindInteger(2, last);
        chunk.run();
        after = last;
        done = std::min(total, done + kBuildChunk);
        if (progress && !progress(done, total))
            return false;
        if (last == std::numeric_limits<qint64>::max())
            break;
    }
    return true;
}

} // namespace

bool searchIndexInStep(Database& store)
{
    auto objects = store.prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE (type = 'table' AND name IN "
                       "(?, ?)) OR (type = 'trigger' AND name IN (?, ?, ?))"));
    objects.bind({table(), kMarker, kInsertTrigger, kDeleteTrigger, kUpdateTrigger});
    if (single(std::move(objects)) != 5)
        return false;
    auto marker = store.prepare(
        QStringLiteral("SELECT count(*), min(DEFINITION), max(DEFINITION) FROM ") + kMarker);
    return marker.step() && marker.integer(0) == 1 && marker.integer(1) == kIndexDefinition &&
           marker.integer(2) == kIndexDefinition;
}

void dropSearchIndex(Database& store)
{
    Database::Transaction transaction(store);
    for (const QString& trigger : {kInsertTrigger, kDeleteTrigger, kUpdateTrigger})
        store.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger);
    store.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table());
    store.execute(QStringLiteral("DROP TABLE IF EXISTS ") + kMarker);
    transaction.commit();
}

bool buildSearchIndex(Database& store, const ProgressCallback& progress)
{
    Database::Transaction transaction(store);
    dropSearchIndex(store);
    for (const QString& statement : createStatements())
        store.execute(statement);
    if (!fill(store, progress))
        return false;
    // Written last, in the same transaction: a marker means a whole index.
    store.execute(QStringLiteral("INSERT INTO %1 (DEFINITION) VALUES (?)").arg(kMarker),
                  {kIndexDefinition});
    transaction.commit();
    return true;
}

bool ensureSearchIndex(Database& store, const ProgressCallback& progress)
{
    return searchIndexInStep(store) || buildSearchIndex(store, progress);
}

} // namespace examora
