// Find on a generated bank of 1,000,000 questions, each part against its fair baseline on the
// same file, the two taking turns:
//   query  the first page of the list (100 questions, as the window shows them) through the
//          list's model, against the bare FTS5 MATCH of the same words on the same index
//          reading the same rows' texts through the bare C API (filters as plain conditions);
//          median and 95th percentile
//   save   an editor's save (a new question stored, a stored one written back with a changed
//          text, one written back unchanged) on the bank, against the same save on a copy of
//          it without the index
//   build  buildSearchIndex (what a start does for a bank without the index) against FTS5's
//          own 'rebuild' of the same index, each in one transaction
// Every connection is opened as the program opens its own: NOMUTEX, the same cache size,
// secure_delete FAST and foreign keys.
//
//   bench_find [--questions=N] [--runs=N] [--saves=N] [--builds=N] [--folder=DIR] [--keep]
//              [--parts=query,save,build]
//
// The bank is written under --folder as find-N.mdb and deleted at the end unless --keep is
// given; a bank kept from an earlier run is used again.
#include "bank_generator.h"
#include "core/search/found_model.h"
#include "core/search/question_search.h"
#include "core/search/search_index.h"
#include "core/search/search_words.h"
#include "core/store/database.h"
#include "core/store/question_repository.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <tuple>
#include <vector>

using namespace examora;

namespace
{

QString option(const QStringList& args, const QString& name, const QString& fallback)
{
    for (const QString& a : args)
        if (a.startsWith("--" + name + "="))
            return a.mid(name.size() + 3);
    return fallback;
}

struct Spread {
    double median = 0;
    double p95 = 0;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t p95 = size_t(std::ceil(0.95 * double(v.size()))) - 1;
    return {v[v.size() / 2], v[std::min(p95, v.size() - 1)]};
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

// A bare connection, opened and set up as the program's own.
sqlite3* openBare(const QString& path)
{
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr));
    sqlite3_busy_timeout(db, Database::kBusyTimeoutMs);
    for (const char* pragma :
         {"PRAGMA foreign_keys = ON", "PRAGMA secure_delete = FAST", "PRAGMA cache_size = -65536"})
        check(db, sqlite3_exec(db, pragma, nullptr, nullptr, nullptr));
    return db;
}

void exec(sqlite3* db, const char* sql)
{
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

struct Query {
    const char* label;
    SearchRequest request;
    int categoryKey = 0; // the key of request.category, for the bare statement
};

// The bare MATCH: the first 100 matching questions' ids and texts, the filters as plain
// conditions on the row; with `listColumns`, also what the list shows of them (category name
// and type), as ours reads them.
int bareQuery(sqlite3* db, const QString& expression, const Query& q, bool listColumns)
{
    QString sql = listColumns ? QStringLiteral("SELECT QUESTIONS.rowid, QUESTIONS.QUESTION, "
                                               "QUESTIONS.CAT_KEY, QUESTIONS.QUESTION_TYPE, "
                                               "CATEGORIES.CATEGORY FROM QUESTIONS_SEARCH CROSS "
                                               "JOIN QUESTIONS ON QUESTIONS.rowid = "
                                               "QUESTIONS_SEARCH.rowid LEFT JOIN CATEGORIES ON "
                                               "CATEGORIES.KEY = QUESTIONS.CAT_KEY")
                              : QStringLiteral("SELECT QUESTIONS.rowid, QUESTIONS.QUESTION FROM "
                                               "QUESTIONS_SEARCH CROSS JOIN QUESTIONS ON "
                                               "QUESTIONS.rowid = QUESTIONS_SEARCH.rowid");
    sql += QStringLiteral(" WHERE QUESTIONS_SEARCH MATCH ?1");
    if (q.request.type)
        sql += QStringLiteral(" AND QUESTIONS.QUESTION_TYPE = '%1'").arg(*q.request.type);
    if (q.request.markedOnly)
        sql += QStringLiteral(" AND QUESTIONS.INCLUDE = '1'");
    if (q.categoryKey)
        sql += QStringLiteral(" AND QUESTIONS.CAT_KEY = %1").arg(q.categoryKey);
    sql += QStringLiteral(" ORDER BY QUESTIONS_SEARCH.rowid LIMIT 100");
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    check(db, sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr));
    const QByteArray match = expression.toUtf8();
    sqlite3_bind_text(stmt, 1, match.constData(), int(match.size()), SQLITE_TRANSIENT);
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The texts are read as the list reads them.
        if (sqlite3_column_text(stmt, 1))
            ++rows;
        if (listColumns) {
            sqlite3_column_int(stmt, 2);
            sqlite3_column_text(stmt, 3);
            sqlite3_column_text(stmt, 4);
        }
    }
    check(db, rc);
    sqlite3_finalize(stmt);
    return rows;
}

Question newQuestion(std::mt19937_64& random, int categories)
{
    Question q;
    q.categoryKey = int(random() % unsigned(categories)) + 1;
    q.question = QStringLiteral("Which enzyme of the cell reduces the energy of reaction %1 "
                                "under standard conditions?")
                     .arg(random() % 1000000);
    q.responses = {QStringLiteral("The protein kinase of the membrane."),
                   QStringLiteral("The ribosome during translation."),
                   QStringLiteral("An electron carrier."),
                   {},
                   {}};
    q.explanation = QStringLiteral("Enzymes lower the activation energy of a reaction.");
    q.answer = QStringLiteral("A");
    q.type = kMultipleChoice;
    q.checks = {1, 0, 0, 0, 0};
    q.multipleChoice = true;
    q.include = true;
    return q;
}

double mean(const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// The median of ours / base over the pairs run one after the other: a slow spell of the disk
// falls on both of a pair.
double pairRatio(const std::vector<double>& ours, const std::vector<double>& base)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < base.size(); ++i)
        ratios.push_back(ours[i] / base[i]);
    return spread(ratios).median;
}

void printSpread(const char* what, const Spread& ours, const Spread& base, const char* baseLabel)
{
    std::printf("%-2s ours median %8.3f ms p95 %8.3f ms | %s median %8.3f ms p95 %8.3f ms | "
                "ratio median %.2f p95 %.2f\n",
                what, ours.median, ours.p95, baseLabel, base.median, base.p95,
                ours.median / base.median, ours.p95 / base.p95);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int questions = option(args, "questions", "1000000").toInt();
    const int runs = option(args, "runs", "41").toInt();
    const int saves = option(args, "saves", "101").toInt();
    const int builds = option(args, "builds", "3").toInt();
    const QString folder = option(args, "folder", QDir::currentPath());
    const bool keep = args.contains("--keep");
    const QStringList parts =
        option(args, "parts", QStringLiteral("query,save,build")).split(QLatin1Char(','));
    QDir().mkpath(folder);
    const QString bank = QDir(folder).filePath(QStringLiteral("find-%1.mdb").arg(questions));
    const QString plain = QDir(folder).filePath(QStringLiteral("find-%1-plain.mdb").arg(questions));

    bench::BankShape shape;
    shape.questions = questions;
    shape.categories = std::max(1, questions / 200);
    if (!QFile::exists(bank)) {
        const double ms = timed([&] { bench::writeQuestionBank(bank, shape); });
        std::printf("bank written in %.1f s\n", ms / 1000);
    }
    std::printf("bank: %d questions in %d categories, %.1f MB\n", shape.questions, shape.categories,
                double(QFile(bank).size()) / 1e6);

    // The queries: common words, several words, prefixes down to one letter, a word in no
    // question, and the filters.
    QString unit;
    {
        auto db = Database::open(bank);
        auto name = db->prepare(QStringLiteral("SELECT CATEGORY FROM CATEGORIES WHERE KEY = ?"));
        name.bindInteger(1, shape.categories / 2);
        if (name.step())
            unit = name.text(0).value_or(QString());
    }
    const auto ask = [](const char* words, std::optional<QString> type = {}, bool marked = false,
                        std::optional<QString> category = {}) {
        return SearchRequest{QString::fromUtf8(words), type, marked, category};
    };
    const std::vector<Query> queries = {
        {"one word", ask("enzyme")},
        {"three words", ask("cell energy protein")},
        {"a prefix of three letters", ask("mol")},
        {"one letter", ask("p")},
        {"five words", ask("treaty war river court climate")},
        {"a word in no question", ask("zebra")},
        {"operators typed", ask("\"cell\" AND (energy* NEAR -law):")},
        {"type and mark", ask("cell energy", QStringLiteral("TF"), true)},
        {"one category", ask("cell", {}, false, unit), shape.categories / 2},
    };

    if (parts.contains("query")) {
        auto ours = Database::open(bank);
        FoundModel list(*ours);
        sqlite3* bare = openBare(bank);
        std::printf("\nquery, first page of 100 (%d runs each, in turn):\n", runs);
        std::vector<double> allOurs, allBare, allList;
        for (const Query& q : queries) {
            const QString expression = matchExpression(searchWords(*ours, q.request.words));
            std::vector<double> a, b, c;
            size_t found = 0;
            int bareFound = 0;
            int listFound = 0;
            for (int i = 0; i < runs; ++i) {
                a.push_back(timed([&] {
                    list.search(q.request);
                    found = size_t(list.rowCount());
                }));
                b.push_back(timed([&] {
                    bareFound = expression.isEmpty() ? 0 : bareQuery(bare, expression, q, false);
                }));
                c.push_back(timed([&] {
                    listFound = expression.isEmpty() ? 0 : bareQuery(bare, expression, q, true);
                }));
            }
            if (int(found) != bareFound || bareFound != listFound)
                qFatal("%s: %zu found against %d", q.label, found, bareFound);
            allOurs.insert(allOurs.end(), a.begin(), a.end());
            allBare.insert(allBare.end(), b.begin(), b.end());
            allList.insert(allList.end(), c.begin(), c.end());
            std::printf("%s (%zu found)\n", q.label, found);
            printSpread("", spread(a), spread(b), "bare MATCH, ids and texts");
            printSpread("", spread(a), spread(c), "bare MATCH, the list's columns");
        }
        std::printf("every query\n");
        printSpread("", spread(allOurs), spread(allBare), "bare MATCH, ids and texts");
        printSpread("", spread(allOurs), spread(allList), "bare MATCH, the list's columns");
        std::printf("goal: at most 1.3 at the median and the 95th percentile\n");
        sqlite3_close(bare);
    }

    if (parts.contains("save")) {
        QFile::remove(plain);
        if (!QFile::copy(bank, plain))
            qFatal("cannot copy the bank");
        auto withIndex = Database::open(bank);
        auto without = Database::open(plain);
        dropSearchIndex(*without);
        std::printf("\nan editor's save, one transaction each (%d runs each, in turn):\n", saves);
        std::mt19937_64 random(7);
        std::vector<double> insertA, insertB, changedA, changedB, sameA, sameB;
        for (int i = 0; i < saves; ++i) {
            const Question q = newQuestion(random, shape.categories);
            // The same question goes to the same id in both files.
            QuestionRepository ours(*withIndex), base(*without);
            Question a = q, b = q;
            insertA.push_back(timed([&] { a.id = ours.insert(a); }));
            insertB.push_back(timed([&] { b.id = base.insert(b); }));
            const qint64 id = qint64(random() % unsigned(questions)) + 1;
            auto stored = ours.find(id);
            if (!stored)
                qFatal("no question %lld", id);
            Question changed = *stored;
            changed.question = *changed.question + QStringLiteral(" Explain the enzyme.");
            changed.modified = QDateTime::currentDateTime();
            changedA.push_back(timed([&] { ours.update(changed); }));
            changedB.push_back(timed([&] { base.update(changed); }));
            changed.modified = QDateTime::currentDateTime();
            sameA.push_back(timed([&] { ours.update(changed); }));
            sameB.push_back(timed([&] { base.update(changed); }));
        }
        for (const auto& [label, a, b] :
             {std::tuple{"a new question saved", &insertA, &insertB},
              std::tuple{"written back, its text changed", &changedA, &changedB},
              std::tuple{"written back unchanged", &sameA, &sameB}}) {
            std::printf("%s\n", label);
            printSpread("", spread(*a), spread(*b), "without index");
            std::printf("   median of the pairs' ratios %.2f; slowest ours %.1f ms, without index "
                        "%.1f ms; mean ours %.3f ms, without index %.3f ms\n",
                        pairRatio(*a, *b), *std::max_element(a->begin(), a->end()),
                        *std::max_element(b->begin(), b->end()), mean(*a), mean(*b));
        }
        std::printf("goal: at most 1.5\n");
    }
    QFile::remove(plain);

    if (parts.contains("build")) {
        auto ours = Database::open(bank);
        sqlite3* bare = openBare(bank);
        std::printf("\nbuilding the index (%d runs each, in turn):\n", builds);
        std::vector<double> a, b;
        for (int i = 0; i < builds; ++i) {
            a.push_back(timed([&] { buildSearchIndex(*ours); }));
            b.push_back(timed([&] {
                exec(bare, "BEGIN IMMEDIATE");
                exec(bare, "INSERT INTO QUESTIONS_SEARCH (QUESTIONS_SEARCH) VALUES ('rebuild')");
                exec(bare, "COMMIT");
            }));
            std::printf("  run %d: buildSearchIndex %.1f s, rebuild %.1f s\n", i + 1,
                        a.back() / 1000, b.back() / 1000);
        }
        const Spread x = spread(a), y = spread(b);
        std::printf("build: buildSearchIndex median %.1f s, FTS5 'rebuild' median %.1f s; ratio "
                    "%.2f (goal at most 1.3)\n",
                    x.median / 1000, y.median / 1000, x.median / y.median);
        sqlite3_close(bare);
    }

    if (!keep)
        QFile::remove(bank);
    return 0;
}
