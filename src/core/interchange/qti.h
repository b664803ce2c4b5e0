#pragma once

#include "core/interchange/export_view.h"
#include "core/interchange/read_question.h"

#include <QByteArray>

namespace examora
{

struct WriteNotes;

// QTI 2.1, written only: a content package (a zip archive) with imsmanifest.xml, a test
// test.xml with one section per category, and one item file items/Qnnnn.xml per question. Each
// question is a choiceInteraction: the question text in a div before it, responses A to E as
// simpleChoice elements in the bank's order, the correct letters as the correctResponse, the
// explanation as modalFeedback. This table says how each kind of question is written; the help
// page "interchange.htm" shows it.
struct QtiKind {
    ExportedQuestion::Kind kind;
    const char* cardinality; // of the RESPONSE variable
    int maxChoices;          // 0: as many as the student likes
};
inline constexpr QtiKind kQtiKinds[] = {
    {ExportedQuestion::Kind::TrueFalse, "single", 1},
    {ExportedQuestion::Kind::SingleChoice, "single", 1},
    {ExportedQuestion::Kind::MultipleChoice, "multiple", 0},
};

// The XHTML elements a QTI item may hold; a text with other markup is written as plain text.
inline constexpr const char* kQtiElements[] = {
    "a",     "abbr",   "acronym", "address",  "b",     "big",   "blockquote", "br",    "caption",
    "cite",  "code",   "col",     "colgroup", "dd",    "dfn",   "div",        "dl",    "dt",
    "em",    "h1",     "h2",      "h3",       "h4",    "h5",    "h6",         "hr",    "i",
    "img",   "kbd",    "li",      "ol",       "p",     "pre",   "q",          "samp",  "small",
    "span",  "strong", "sub",     "sup",      "table", "tbody", "td",         "tfoot", "th",
    "thead", "tr",     "tt",      "ul",       "var",
};

// The package of the categories' questions.
QByteArray writeQtiPackage(const std::vector<ExportCategory>& categories, WriteNotes& notes);

} // namespace examora
