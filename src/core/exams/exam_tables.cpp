#include "core/exams/exam_tables.h"

namespace examora
{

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
    };
}

} // namespace examora
