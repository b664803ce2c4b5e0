#pragma once

#include "core/interchange/export_view.h"
#include "core/interchange/read_question.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

class QXmlStreamWriter;

namespace examora
{

class ExportFeed;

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

// The XHTML a QTI item holds, as its schema has it: each element, where it may stand, what it
// may hold and the attributes it takes besides class, label and xml:lang (which every element
// takes; a text's lang is written as xml:lang). A text's HTML is read as a browser reads it and
// written with these alone: another element loses its tags (its content stays), another
// attribute is left out, and the report names what went.
enum class QtiPlace {
    Inline, // among text
    Block,  // among blocks
    Inside, // only in the element made for it (li in a list, td in a row ...)
};
enum class QtiContent {
    Inline,     // text and inline elements
    Flow,       // text, inline and block elements
    Blocks,     // blocks only: text and inline elements go in a paragraph of their own
    Empty,      // nothing
    Items,      // li
    Terms,      // dt and dd
    TableParts, // caption, col, colgroup, thead, tfoot and at least one tbody, in that order
    Rows,       // at least one tr
    Cells,      // at least one td or th
    Columns,    // col
};
struct QtiElement {
    const char* name;
    QtiPlace place;
    QtiContent content;
    const char* attributes; // separated by blanks
};
inline constexpr QtiElement kQtiElements[] = {
    {"a", QtiPlace::Inline, QtiContent::Inline, "href type"},
    {"abbr", QtiPlace::Inline, QtiContent::Inline, ""},
    {"acronym", QtiPlace::Inline, QtiContent::Inline, ""},
    {"address", QtiPlace::Block, QtiContent::Inline, ""},
    {"b", QtiPlace::Inline, QtiContent::Inline, ""},
    {"big", QtiPlace::Inline, QtiContent::Inline, ""},
    {"blockquote", QtiPlace::Block, QtiContent::Blocks, "cite"},
    {"br", QtiPlace::Inline, QtiContent::Empty, ""},
    {"caption", QtiPlace::Inside, QtiContent::Inline, ""},
    {"cite", QtiPlace::Inline, QtiContent::Inline, ""},
    {"code", QtiPlace::Inline, QtiContent::Inline, ""},
    {"col", QtiPlace::Inside, QtiContent::Empty, "span"},
    {"colgroup", QtiPlace::Inside, QtiContent::Columns, "span"},
    {"dd", QtiPlace::Inside, QtiContent::Flow, ""},
    {"dfn", QtiPlace::Inline, QtiContent::Inline, ""},
    {"div", QtiPlace::Block, QtiContent::Flow, ""},
    {"dl", QtiPlace::Block, QtiContent::Terms, ""},
    {"dt", QtiPlace::Inside, QtiContent::Inline, ""},
    {"em", QtiPlace::Inline, QtiContent::Inline, ""},
    {"h1", QtiPlace::Block, QtiContent::Inline, ""},
    {"h2", QtiPlace::Block, QtiContent::Inline, ""},
    {"h3", QtiPlace::Block, QtiContent::Inline, ""},
    {"h4", QtiPlace::Block, QtiContent::Inline, ""},
    {"h5", QtiPlace::Block, QtiContent::Inline, ""},
    {"h6", QtiPlace::Block, QtiContent::Inline, ""},
    {"hr", QtiPlace::Block, QtiContent::Empty, ""},
    {"i", QtiPlace::Inline, QtiContent::Inline, ""},
    {"img", QtiPlace::Inline, QtiContent::Empty, "src alt longdesc height width"},
    {"kbd", QtiPlace::Inline, QtiContent::Inline, ""},
    {"li", QtiPlace::Inside, QtiContent::Flow, ""},
    {"ol", QtiPlace::Block, QtiContent::Items, ""},
    {"p", QtiPlace::Block, QtiContent::Inline, ""},
    {"pre", QtiPlace::Block, QtiContent::Inline, ""},
    {"q", QtiPlace::Inline, QtiContent::Inline, "cite"},
    {"samp", QtiPlace::Inline, QtiContent::Inline, ""},
    {"small", QtiPlace::Inline, QtiContent::Inline, ""},
    {"span", QtiPlace::Inline, QtiContent::Inline, ""},
    {"strong", QtiPlace::Inline, QtiContent::Inline, ""},
    {"sub", QtiPlace::Inline, QtiContent::Inline, ""},
    {"sup", QtiPlace::Inline, QtiContent::Inline, ""},
    {"table", QtiPlace::Block, QtiContent::TableParts, "summary"},
    {"tbody", QtiPlace::Inside, QtiContent::Rows, ""},
    {"td", QtiPlace::Inside, QtiContent::Flow, "scope abbr axis rowspan colspan align valign"},
    {"tfoot", QtiPlace::Inside, QtiContent::Rows, ""},
    {"th", QtiPlace::Inside, QtiContent::Flow, "scope abbr axis rowspan colspan align valign"},
    {"thead", QtiPlace::Inside, QtiContent::Rows, ""},
    {"tr", QtiPlace::Inside, QtiContent::Cells, ""},
    {"tt", QtiPlace::Inline, QtiContent::Inline, ""},
    {"ul", QtiPlace::Block, QtiContent::Items, ""},
    {"var", QtiPlace::Inline, QtiContent::Inline, ""},
};

// Writes a text (HTML as the bank holds it) as the content of the element open in `out`, which
// holds flow content (an item's div, a choice, a feedback), adding a note that names what a
// QTI item could not hold.
void writeQtiFlow(QXmlStreamWriter& out, const QString& text, QStringList& notes);

// The package of the feed's questions, written to `out` (open for writing) as the items are
// made, each deflated as it goes in.
void writeQtiPackage(ExportFeed& feed, QIODevice& out);

} // namespace examora
