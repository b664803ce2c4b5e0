#pragma once

#include "core/interchange/progress.h"

namespace examora
{

class Database;

// The full-text index of the questions: an FTS5 table over the question text, the responses
// and the explanation of QUESTIONS (which keeps the texts; the index holds only their words),
// kept in step by triggers on every insert, change and delete, and a marker stored with it that
// says it was built whole by this release's definition. The five tables keep their columns.

// The name of the FTS5 table, for the statements that search it.
inline constexpr const char* kSearchTable = "QUESTIONS_SEARCH";

// The tokenizer of the index and its arguments: words are runs of letters and digits, folded
// to lower case with their accents removed. Queries split what was typed with the same one.
inline constexpr const char* kSearchTokenizer = "unicode61";
inline constexpr const char* kSearchTokenizerArguments[] = {"remove_diacritics", "2"};

// Whether the data file holds the index, its triggers and a marker of this release's
// definition: a cheap look at the schema and the marker, never a check of the index itself.
bool searchIndexInStep(Database& store);

// Builds the index afresh (dropping whatever part of an earlier one is there) in one
// transaction, telling `progress` how many questions are indexed; returns false, with the data
// file as it was, when `progress` asks to stop. Throws the store's error, also with the data
// file as it was.
bool buildSearchIndex(Database& store, const ProgressCallback& progress = {});

// Removes the index, its triggers and its marker, leaving the data file as a release before the
// index kept it.
void dropSearchIndex(Database& store);

// Builds the index when it is not in step; true when it is in step afterwards.
bool ensureSearchIndex(Database& store, const ProgressCallback& progress = {});

} // namespace examora
