/*
 * Defines the tables and indexes for recorded exams and their results as a list of SQL statements;
 * running them is left to the caller. Everything hangs from EXAMS: questions and results refer to
 * it directly, places refer to questions, and answers refer to results. With SQLite's foreign keys
 * switched on, deleting an exam therefore takes all its rows along, those of EXAM_ORDER by way of
 * EXAM_QUESTIONS. The kind and source words, and positions counted from 1, are also enforced by
 * CHECK constraints, so code that writes these tables has to keep to the same values.
 */
#include "core/exams/exam_tables.h"

namespace examora
{

// The order matters where an index is made, since its table must exist by then. IF NOT EXISTS
// looks at the name alone: a column or CHECK changed here does not reach a bank that already has
// the table. STRICT makes SQLite refuse a value that cannot be turned into the column's type. The
// limit of 26 versions matches the single letters A to Z. EXAM_ORDER_BY_ITEM serves the cascade
// from EXAM_QUESTIONS, because the primary key of EXAM_ORDER has VERSION before POSITION and
// cannot look up an ITEM directly. AUTOINCREMENT keeps the key of a deleted result from being
// given out again.
QStringList examTableStatements()
{
    // Identifiers, kinds, letters and codes compare exactly (no NOCASE): "b" is no version.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS EXAMS ("
                       "EXAM_ID TEXT PRIMARY KEY NOT NULL, "
                       "KIND TEXT NOT NULL CHECK (KIND IN ('paper', 'server')), "
                       "MADE TEXT NOT NULL, "
                       "TITLE TEXT NOT NULL, "
                       "SEED TEXT, "
                       "PAPER TEXT, "
                       "SHEET_LAYOUT INTEGER NOT NULL DEFAULT 0, "
                       "SHEETS INTEGER NOT NULL DEFAULT 0, "
                       "VERSIONS INTEGER NOT NULL CHECK (VERSIONS BETWEEN 1 AND 26)"
                       ") STRICT"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS EXAM_QUESTIONS ("
                       "EXAM_ID TEXT NOT NULL REFERENCES EXAMS (EXAM_ID) ON DELETE CASCADE, "
                       "ITEM INTEGER NOT NULL, "
                       "QUESTION_KEY INTEGER, "
                       "QUESTION_TYPE TEXT NOT NULL, "
                       "QUESTION TEXT NOT NULL, "
                       "RESPONSEA TEXT NOT NULL, RESPONSEB TEXT NOT NULL, "
                       "RESPONSEC TEXT NOT NULL, RESPONSED TEXT NOT NULL, "
                       "RESPONSEE TEXT NOT NULL, "
                       "EXPLANATION TEXT NOT NULL, "
                       "ANSWER TEXT NOT NULL, "
                       "PRIMARY KEY (EXAM_ID, ITEM)"
                       ") STRICT, WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS EXAM_ORDER ("
                       "EXAM_ID TEXT NOT NULL, "
                       "VERSION TEXT NOT NULL CHECK (length(VERSION) = 1), "
                       "POSITION INTEGER NOT NULL CHECK (POSITION >= 1), "
                       "ITEM INTEGER NOT NULL, "
                       "RESPONSE_ORDER TEXT NOT NULL, "
                       "ANSWER TEXT NOT NULL, "
                       "PRIMARY KEY (EXAM_ID, VERSION, POSITION), "
                       "FOREIGN KEY (EXAM_ID, ITEM) REFERENCES EXAM_QUESTIONS (EXAM_ID, ITEM) "
                       "ON DELETE CASCADE"
                       ") STRICT, WITHOUT ROWID"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS EXAM_ORDER_BY_ITEM ON EXAM_ORDER (EXAM_ID, ITEM)"),
        // Results: one row per sheet read or server row imported, its answers as given.
        QStringLiteral("CREATE TABLE IF NOT EXISTS EXAM_RESULTS ("
                       "RESULT_KEY INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "EXAM_ID TEXT NOT NULL REFERENCES EXAMS (EXAM_ID) ON DELETE CASCADE, "
                       "VERSION TEXT NOT NULL CHECK (length(VERSION) = 1), "
                       "STUDENT TEXT NOT NULL, "
                       "NAME TEXT NOT NULL, "
                       "TAKEN TEXT NOT NULL, "
                       "SOURCE TEXT NOT NULL CHECK (SOURCE IN ('sheet', 'server')), "
                       "ORIGIN TEXT NOT NULL, "
                       "SCORE REAL NOT NULL"
                       ") STRICT"),
        // A sheet read again and a server row imported again are found by these.
        QStringLiteral("CREATE INDEX IF NOT EXISTS EXAM_RESULTS_BY_STUDENT ON EXAM_RESULTS "
                       "(EXAM_ID, VERSION, STUDENT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS EXAM_RESULTS_BY_NAME ON EXAM_RESULTS "
                       "(EXAM_ID, NAME, TAKEN)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS EXAM_ANSWERS ("
                       "RESULT_KEY INTEGER NOT NULL "
                       "REFERENCES EXAM_RESULTS (RESULT_KEY) ON DELETE CASCADE, "
                       "POSITION INTEGER NOT NULL CHECK (POSITION >= 1), "
                       "ANSWER TEXT NOT NULL, "
                       "PRIMARY KEY (RESULT_KEY, POSITION)"
                       ") STRICT, WITHOUT ROWID"),
    };
}

} // namespace examora
