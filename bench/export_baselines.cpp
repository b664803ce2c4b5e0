/*
 * Writes a question bank from SQLite to one file as GIFT, Moodle XML, CSV or a zipped QTI package,
 * using plain byte buffers. writePlainExport holds one read transaction around writeAll, which
 * walks the categories in key order and their questions within each, then swaps the finished
 * temporary file into place. For all formats but CSV, viewOf first turns a row into a View that
 * the writers share. Text gathers in a Buf that is drained between questions, or between pieces of
 * the zip. QTI lists its items before it writes them, so the lists and the items must number the
 * questions in the same order.
 */
#include "export_baselines.h"

#include "bench_runs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace examora::bench
{

namespace
{

// A growing buffer of bytes; with a file, it goes there whenever it passes 64 KB.
struct Buf {
    // Null until the first reserve. There is no destructor, so whoever declares a Buf frees p by
    // hand.
    char* p = nullptr;
    size_t n = 0;
    size_t cap = 0;
    // Borrowed from the caller. Without it drain does nothing and the buffer just grows, which is
    // how the scratch buffers work.
    FILE* file = nullptr;
    // Set by a short write and not cleared again, so one look at the end of the export covers
    // every drain before it.
    bool failed = false;
};

// Makes room for `more` bytes after the n in use. The size doubles from 4096, so 5000 bytes in an
// empty buffer allocate 8192. The block may move: a pointer into b.p taken earlier must not be
// used afterwards, whereas an offset such as the one giftPart keeps stays good.
void reserve(Buf& b, size_t more)
{
    if (b.n + more <= b.cap)
        return;
    size_t cap = b.cap ? b.cap : 4096;
    while (cap < b.n + more)
        cap *= 2;
    b.p = static_cast<char*>(std::realloc(b.p, cap));
    b.cap = cap;
}

void put(Buf& b, const char* s, size_t len)
{
    reserve(b, len);
    std::memcpy(b.p + b.n, s, len);
    b.n += len;
}

void put(Buf& b, const char* s)
{
    put(b, s, std::strlen(s));
}

void putc1(Buf& b, char c)
{
    reserve(b, 1);
    b.p[b.n++] = c;
}

// Empties the buffer into its file and keeps the allocation for the next text. Offsets into the
// buffer lose their meaning here, so no writer drains in the middle of a question.
void drain(Buf& b)
{
    if (b.file && b.n > 0) {
        // The bytes are dropped even when the write falls short; the failed flag makes
        // writePlainExport discard the whole file.
        if (std::fwrite(b.p, 1, b.n, b.file) != b.n)
            b.failed = true;
        b.n = 0;
    }
}

void maybeDrain(Buf& b)
{
    if (b.file && b.n >= 64 * 1024)
        drain(b);
}

// ASCII blanks only, whatever the locale. The bytes of a UTF-8 character are all 0x80 or above and
// never match, so trimming can't cut a character apart.
bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A column's text, empty for NULL, and the same trimmed of blanks.
struct Text {
    const char* s;
    size_t n;
};

// The pointer belongs to the statement and holds only until its next step, reset or finalize; a
// text needed for longer has to be copied, as categories does. The text is asked for before its
// length so that the length is that of the UTF-8 form.
Text column(sqlite3_stmt* st, int c)
{
    const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return s ? Text{s, size_t(sqlite3_column_bytes(st, c))} : Text{"", 0};
}

// Moves the ends inwards without copying, so the result points into the same memory as its
// argument. A text of blanks alone comes out with length 0.
Text trimmed(Text t)
{
    while (t.n > 0 && isBlank(static_cast<unsigned char>(t.s[0]))) {
        ++t.s;
        --t.n;
    }
    while (t.n > 0 && isBlank(static_cast<unsigned char>(t.s[t.n - 1])))
        --t.n;
    return t;
}

bool has(Text t, const char* chars)
{
    // strchr also finds the terminator of `chars`, so a zero byte inside the text would count as a
    // match without the second test.
    for (size_t i = 0; i < t.n; ++i)
        if (std::strchr(chars, t.s[i]) && t.s[i] != '\0')
            return true;
    return false;
}

// The columns read, in this order.
const char* const kSelect =
    "SELECT QUESTION, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, RESPONSEE, "
    "EXPLANATION, QUESTION_TYPE, CHECK_A, CHECK_B, CHECK_C, CHECK_D, CHECK_E, INCLUDE FROM "
    "QUESTIONS WHERE CAT_KEY = ? ORDER BY MODIFIED, rowid";
// Positions in kSelect, which must change together with it. The responses take 2 to 6 and the
// checks 9 to 13, so cResponse + i and cCheck + i speak of the same response.
enum { cQuestion, cAnswer, cResponse, cExplanation = 7, cType, cCheck, cInclude = 14 };

// A question as the writers see it: its kind, the responses with text, which are correct.
struct View {
    // The texts point into the current row of the statement or at literals, so a View is good only
    // until the next step. The arrays are filled from the front: entries at `count` and beyond
    // mean nothing.
    enum Kind { TrueFalse, Single, Multiple } kind = Single;
    Text text{};
    Text explanation{};
    Text responses[5]{};
    bool correct[5]{};
    char letters[5]{};
    int count = 0;
    int right = 0;
};

// Reads the current row without stepping the statement. A type of exactly "TF" gives a true/false
// question, "MA" one with several correct responses, and anything else, NULL included, a single
// choice.
View viewOf(sqlite3_stmt* st)
{
    View v;
    v.text = column(st, cQuestion);
    v.explanation = column(st, cExplanation);
    const Text type = column(st, cType);
    if (type.n == 2 && std::memcmp(type.s, "TF", 2) == 0) {
        v.kind = View::TrueFalse;
        v.responses[0] = {"True", 4};
        v.responses[1] = {"False", 5};
        // The response columns are ignored here and the texts are fixed. True wins when both
        // checks are set; with neither set both stay wrong, and each format settles that case in
        // its own way.
        v.correct[0] = sqlite3_column_int(st, cCheck) == 1;
        v.correct[1] = !v.correct[0] && sqlite3_column_int(st, cCheck + 1) == 1;
        v.letters[0] = 'A';
        v.letters[1] = 'B';
        v.count = 2;
    } else {
        v.kind = type.n == 2 && std::memcmp(type.s, "MA", 2) == 0 ? View::Multiple : View::Single;
        for (int i = 0; i < 5; ++i) {
            // Empty responses are left out, but the others keep the letter of their column: with B
            // empty, A and C become entries 0 and 1 with the letters A and C.
            const Text r = column(st, cResponse + i);
            if (r.n == 0)
                continue;
            v.responses[v.count] = r;
            v.letters[v.count] = char('A' + i);
            // A single choice keeps its first correct response only.
            v.correct[v.count] = sqlite3_column_int(st, cCheck + i) == 1 &&
                                 (v.kind == View::Multiple || v.right == 0);
            // Counted inside the loop because the single-choice test above asks whether a correct
            // response has already been seen.
            v.right += v.correct[v.count] ? 1 : 0;
            ++v.count;
        }
    }
    // Counted afresh for both branches, since the true/false one has not counted anything yet.
    v.right = 0;
    for (int i = 0; i < v.count; ++i)
        v.right += v.correct[i] ? 1 : 0;
    return v;
}

// Divides the total evenly and writes seven significant digits: 100 over 3 gives 33.33333, -100
// over 2 gives -50. A count of 0 writes 0 instead of dividing.
void share(Buf& b, double total, int count)
{
    char s[32];
    const int n = count == 0 ? std::snprintf(s, sizeof s, "0")
                             : std::snprintf(s, sizeof s, "%.7g", total / count);
    put(b, s, size_t(n));
}

// The start of a text without its tags and its blanks run together, cut after 60 characters
// (counted as Qt counts them, in UTF-16 units) to 57 and "..."; "Question n" when nothing is
// left.
void name(Buf& b, Text t, long number)
{
    char plain[300];
    size_t n = 0;
    size_t units = 0;
    size_t cut = 0; // the bytes of the whole characters within the first 57 units
    bool inTag = false;
    bool blank = false;
    // Copies one byte and moves `cut` along while the units are within 57. Continuation bytes add
    // no units, so a character's later bytes follow its first one to the same side of the cut. If
    // 56 units are in and a four-byte character comes, the count jumps to 58 and `cut` stays
    // before it, so the character is dropped whole.
    const auto add = [&](unsigned char c) {
        plain[n++] = char(c);
        if ((c & 0xc0) != 0x80) // a character starts; one of four bytes is two units
            units += c >= 0xf0 ? 2 : 1;
        if (units <= 57)
            cut = n;
    };
    for (size_t i = 0; i < t.n; ++i) {
        const unsigned char c = static_cast<unsigned char>(t.s[i]);
        // Stops only where a new character starts, once the text is known to be too long; nothing
        // after that could change the result.
        const bool starts = (c & 0xc0) != 0x80;
        if (starts && units > 60)
            break;
        // A tag vanishes without leaving a blank: "a<b>c" becomes "ac". A "<" that is never closed
        // swallows the rest of the text.
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else if (isBlank(c)) {
            // A blank is only noted here and written when another character follows. Runs
            // therefore shrink to one space, and none is left at the start or the end.
            blank = n > 0;
        } else {
            if (blank)
                add(' ');
            blank = false;
            add(c);
        }
    }
    // At 61 units the name becomes at most 57 plus three dots, which is 60 again; a name of
    // exactly 60 is kept whole.
    if (units > 60) {
        put(b, plain, cut);
        put(b, "...");
    } else if (n == 0) {
        char s[32];
        put(b, s, size_t(std::snprintf(s, sizeof s, "Question %ld", number)));
    } else {
        put(b, plain, n);
    }
}

// & < > " as references; in attributes also tab and line breaks; a carriage return as &#13;.
void xmlEscaped(Buf& b, Text t, bool attribute)
{
    // Only a first guess at the room needed; the references are longer than what they replace, and
    // put grows the buffer as it goes.
    reserve(b, t.n);
    for (size_t i = 0; i < t.n; ++i) {
        const char c = t.s[i];
        switch (c) {
        case '&':
            put(b, "&amp;", 5);
            break;
        case '<':
            put(b, "&lt;", 4);
            break;
        case '>':
            put(b, "&gt;", 4);
            break;
        case '"':
            put(b, "&quot;", 6);
            break;
        // An XML parser turns a raw carriage return into a line feed, so it is written as a
        // reference everywhere. In attributes it would also turn line feeds and tabs into spaces,
        // hence the `attribute` cases below.
        case '\r':
            put(b, "&#13;", 5);
            break;
        case '\n':
            if (attribute)
                put(b, "&#10;", 5);
            else
                putc1(b, c);
            break;
        case '\t':
            if (attribute)
                put(b, "&#9;", 4);
            else
                putc1(b, c);
            break;
        default:
            putc1(b, c);
        }
    }
}

// As Moodle writes a text: CDATA when it holds a character XML would escape, each "]]>" split
// between two sections and each carriage return a reference between them.
void cdataText(Buf& b, Text t)
{
    // Without any of these characters there is nothing for a CDATA section to protect; xmlEscaped
    // still takes care of carriage returns.
    if (!has(t, "&<>\"'")) {
        xmlEscaped(b, t, false);
        return;
    }
    size_t start = 0;
    // Handles the text as runs between carriage returns, since a reference isn't recognised inside
    // CDATA. The loop goes one past the end so that the last run is closed too. "a<\rb" gives a
    // section with "a<", then &#13;, then a section with "b"; empty runs open no section.
    for (size_t i = 0; i <= t.n; ++i) {
        if (i < t.n && t.s[i] != '\r')
            continue;
        if (i > start) {
            put(b, "<![CDATA[");
            for (size_t k = start; k < i; ++k) {
                // "]]>" would end the section early, so "]]" closes one section and ">" opens the
                // next. The extra 2 and the loop's own step pass over all three characters.
                if (k + 2 < i && std::memcmp(t.s + k, "]]>", 3) == 0) {
                    put(b, "]]]]><![CDATA[>");
                    k += 2;
                } else {
                    putc1(b, t.s[k]);
                }
            }
            put(b, "]]>");
        }
        if (i < t.n)
            put(b, "&#13;");
        start = i + 1;
    }
}

// ---- GIFT

bool hasMarkup(Text t)
{
    // A "<" counts as markup only when a letter, "/" or "!" follows directly: "a<b" does, "a < b"
    // and "3<5" don't.
    for (size_t i = 0; i + 1 < t.n; ++i) {
        const char c = t.s[i + 1];
        if (t.s[i] == '<' &&
            ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '!'))
            return true;
    }
    return false;
}

bool startsLikeFormat(Text t)
{
    // A text that itself begins with such a mark, in any case, would have it taken for a format
    // and removed on import. giftPart puts a real mark before it.
    for (const char* f : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
        const size_t n = std::strlen(f);
        if (t.n >= n && strncasecmp(t.s, f, n) == 0)
            return true;
    }
    return false;
}

// A part's text: trimmed, a format mark first where needed, specials escaped, line breaks "\n".
// Returns whether the written text starts with "%".
bool giftPart(Buf& b, Text raw, bool question)
{
    const Text t = trimmed(raw);
    // Where this part begins in a buffer that may already hold other text; the final test looks at
    // the first byte written from here.
    const size_t at = b.n;
    // A question with tags is marked as HTML. The mark also protects a question that starts with
    // "//", which GIFT would read as a comment line. Answers and explanations get one only when
    // they start like a format mark themselves.
    if (question && hasMarkup(t))
        put(b, "[html]");
    else if (startsLikeFormat(t) || (question && t.n >= 2 && t.s[0] == '/' && t.s[1] == '/'))
        put(b, hasMarkup(t) ? "[html]" : "[moodle]");
    reserve(b, t.n + 8);
    for (size_t i = 0; i < t.n; ++i) {
        const char c = t.s[i];
        // Writes a backslash and an n, as a real line break isn't kept as part of the text. A
        // carriage return and line feed pair counts as one break.
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < t.n && t.s[i + 1] == '\n')
                ++i;
            put(b, "\\n", 2);
        } else if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' ||
                   c == '\\') {
            putc1(b, '\\');
            putc1(b, c);
        } else {
            putc1(b, c);
        }
    }
    return b.n > at && b.p[at] == '%';
}

// A count of 0 or more means several may be correct, and each response gets its share: "~%50%text"
// or "~%-50%text". A negative count means a single choice, where `weight` is used only if the text
// starts with "%". Without it that text would be read as a weight, so "% of water" becomes
// "=%100%% of water".
void giftResponse(Buf& b, char marker, const char* weight, double total, int count, Text text)
{
    // The weight goes before the text, which is written first to see how it starts.
    Buf part;
    const bool percent = giftPart(part, text, false);
    put(b, "    ");
    putc1(b, marker);
    if (count >= 0) {
        putc1(b, '%');
        share(b, total, count);
        putc1(b, '%');
    } else if (percent) {
        putc1(b, '%');
        put(b, weight);
        putc1(b, '%');
    }
    put(b, part.p, part.n);
    putc1(b, '\n');
    std::free(part.p);
}

void giftQuestion(Buf& b, sqlite3_stmt* st)
{
    const View v = viewOf(st);
    giftPart(b, v.text, true);
    put(b, " {");
    if (v.kind == View::TrueFalse) {
        // FALSE is written only when False alone is correct; a question with neither checked comes
        // out as TRUE.
        put(b, v.correct[0] || !v.correct[1] ? "TRUE\n" : "FALSE\n");
    } else {
        putc1(b, '\n');
        // With several correct, the right ones share 100 and the wrong ones share -100. With two
        // right out of five the weights are 50 and -33.33333, so ticking everything adds up to
        // about zero.
        const int wrong = v.count - v.right;
        for (int i = 0; i < v.count; ++i) {
            if (v.kind == View::Single)
                giftResponse(b, v.correct[i] ? '=' : '~', v.correct[i] ? "100" : "0", 0, -1,
                             v.responses[i]);
            else
                giftResponse(b, '~', "", v.correct[i] ? 100.0 : -100.0,
                             v.correct[i] ? v.right : wrong, v.responses[i]);
        }
    }
    // "####" starts the feedback for the question as a whole. It comes after the last answer, and
    // is left out when the explanation is only blanks.
    if (trimmed(v.explanation).n > 0) {
        put(b, "    ####");
        giftPart(b, v.explanation, false);
        putc1(b, '\n');
    }
    put(b, "}\n\n");
}

// ---- Moodle XML

void moodleRich(Buf& b, const char* element, Text t)
{
    put(b, "    <");
    put(b, element);
    put(b, " format=\"html\">\n      <text>");
    cdataText(b, t);
    put(b, "</text>\n    </");
    put(b, element);
    put(b, ">\n");
}

// With `simple` the fraction is 100 or 0 and `total` and `count` are ignored, which is why
// true/false passes zeros for them. Otherwise the fraction comes from share.
void moodleAnswer(Buf& b, Text text, double total, int count, bool simple, bool correct)
{
    put(b, "    <answer fraction=\"");
    if (simple)
        put(b, correct ? "100" : "0");
    else
        share(b, total, count);
    put(b, "\" format=\"html\">\n      <text>");
    cdataText(b, text);
    put(b, "</text>\n    </answer>\n");
}

void moodleQuestion(Buf& b, sqlite3_stmt* st, long number)
{
    const View v = viewOf(st);
    const bool trueFalse = v.kind == View::TrueFalse;
    put(b, trueFalse ? "  <question type=\"truefalse\">\n    <name>\n      <text>"
                     : "  <question type=\"multichoice\">\n    <name>\n      <text>");
    // The name is built in a buffer of its own because cdataText has to see the whole of it before
    // it can choose between escaping and CDATA.
    Buf n;
    name(n, v.text, number);
    cdataText(b, {n.p ? n.p : "", n.n});
    std::free(n.p);
    put(b, "</text>\n    </name>\n");
    moodleRich(b, "questiontext", v.text);
    moodleRich(b, "generalfeedback", v.explanation);
    if (trueFalse) {
        moodleAnswer(b, {"true", 4}, 0, 0, true, v.correct[0]);
        moodleAnswer(b, {"false", 5}, 0, 0, true, v.correct[1]);
    } else {
        put(b, v.kind == View::Multiple ? "    <single>false</single>\n"
                                        : "    <single>true</single>\n");
        put(b, "    <shuffleanswers>false</shuffleanswers>\n"
               "    <answernumbering>ABCD</answernumbering>\n");
        const int wrong = v.count - v.right;
        for (int i = 0; i < v.count; ++i)
            moodleAnswer(b, v.responses[i], v.correct[i] ? 100.0 : -100.0,
                         v.correct[i] ? v.right : wrong, v.kind == View::Single, v.correct[i]);
    }
    put(b, "  </question>\n");
}

// ---- CSV

void csvField(Buf& b, Text t)
{
    // Quotes are used only when a comma, quote or line break is inside, or a blank stands at
    // either end, which some readers would trim. Inside quotes each quote is doubled: say "hi"
    // becomes "say ""hi""".
    const bool quote =
        has(t, ",\"\n\r") || (t.n > 0 && (isBlank(static_cast<unsigned char>(t.s[0])) ||
                                          isBlank(static_cast<unsigned char>(t.s[t.n - 1]))));
    if (!quote) {
        put(b, t.s, t.n);
        return;
    }
    putc1(b, '"');
    for (size_t i = 0; i < t.n; ++i) {
        if (t.s[i] == '"')
            putc1(b, '"');
        putc1(b, t.s[i]);
    }
    putc1(b, '"');
}

// ---- QTI

const char* const kQtiRoot = " xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" "
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imsqti_v2p1 "
                             "http://www.imsglobal.org/xsd/qti/qtiv2p1/imsqti_v2p1.xsd\"";

// Pads to at least four digits: 7 gives Q0007, 12345 gives Q12345. The manifest, the test and the
// items refer to each other by this form, and the file names in writeAll repeat it, so all must
// change together.
void identifier(Buf& b, long number)
{
    char s[32];
    // The arguments are evaluated before put runs, so s is filled by the time it is copied.
    put(b, s, size_t(std::snprintf(s, sizeof s, "Q%04ld", number)));
}

// A text without markup, as an item holds it.
bool flow(Buf& b, Text t)
{
    // "<" and "&" are refused instead of escaped. The false passes up through qtiItem and
    // writeAll, and writePlainExport then removes the temporary file.
    if (has(t, "<&")) {
        std::fprintf(stderr, "the plain writer takes no markup: %.*s\n", int(t.n), t.s);
        return false;
    }
    xmlEscaped(b, t, false);
    return true;
}

// Builds one item's XML in b. On false the buffer holds half an item, which the caller doesn't add
// to the archive.
bool qtiItem(Buf& b, sqlite3_stmt* st, long number)
{
    const View v = viewOf(st);
    const bool explained = trimmed(v.explanation).n > 0;
    put(b, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<assessmentItem");
    put(b, kQtiRoot);
    put(b, " identifier=\"");
    identifier(b, number);
    put(b, "\" title=\"");
    Buf n;
    name(n, v.text, number);
    xmlEscaped(b, {n.p ? n.p : "", n.n}, true);
    std::free(n.p);
    put(b, "\" adaptive=\"false\" timeDependent=\"false\">\n"
           "  <responseDeclaration identifier=\"RESPONSE\" cardinality=\"");
    put(b, v.kind == View::Multiple ? "multiple" : "single");
    put(b, "\" baseType=\"identifier\">\n");
    // Left out when no response is correct, as the element would have no value in it.
    if (v.right > 0) {
        put(b, "    <correctResponse>\n");
        for (int i = 0; i < v.count; ++i)
            if (v.correct[i]) {
                put(b, "      <value>");
                putc1(b, v.letters[i]);
                put(b, "</value>\n");
            }
        put(b, "    </correctResponse>\n");
    }
    put(b, "  </responseDeclaration>\n"
           "  <outcomeDeclaration identifier=\"SCORE\" cardinality=\"single\" "
           "baseType=\"float\">\n"
           "    <defaultValue>\n      <value>0</value>\n    </defaultValue>\n"
           "  </outcomeDeclaration>\n");
    if (explained)
        put(b, "  <outcomeDeclaration identifier=\"FEEDBACK\" cardinality=\"single\" "
               "baseType=\"identifier\"/>\n");
    put(b, "  <itemBody>\n    <div>");
    if (!flow(b, v.text))
        return false;
    put(b, "</div>\n    <choiceInteraction responseIdentifier=\"RESPONSE\" shuffle=\"false\" "
           "maxChoices=\"");
    // In QTI 0 means no limit on the number of choices.
    put(b, v.kind == View::Multiple ? "0" : "1");
    put(b, "\">\n");
    for (int i = 0; i < v.count; ++i) {
        put(b, "      <simpleChoice identifier=\"");
        putc1(b, v.letters[i]);
        put(b, "\">");
        if (!flow(b, v.responses[i]))
            return false;
        put(b, "</simpleChoice>\n");
    }
    // The match compares the whole response with the whole set of correct ones: a question with
    // several correct gives 1 for exactly that set and otherwise keeps the default 0, with no
    // partial credit as in GIFT and Moodle.
    put(b, "    </choiceInteraction>\n  </itemBody>\n  <responseProcessing>\n"
           "    <responseCondition>\n      <responseIf>\n        <match>\n"
           "          <variable identifier=\"RESPONSE\"/>\n"
           "          <correct identifier=\"RESPONSE\"/>\n        </match>\n"
           "        <setOutcomeValue identifier=\"SCORE\">\n"
           "          <baseValue baseType=\"float\">1</baseValue>\n"
           "        </setOutcomeValue>\n      </responseIf>\n    </responseCondition>\n");
    // Stands outside the condition, so the explanation is shown whatever was answered. The value
    // must equal the identifier of the modalFeedback below, or that would not appear.
    if (explained)
        put(b, "    <setOutcomeValue identifier=\"FEEDBACK\">\n"
               "      <baseValue baseType=\"identifier\">EXPLANATION</baseValue>\n"
               "    </setOutcomeValue>\n");
    put(b, "  </responseProcessing>\n");
    if (explained) {
        put(b, "  <modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"EXPLANATION\" "
               "showHide=\"show\">");
        if (!flow(b, v.explanation))
            return false;
        put(b, "</modalFeedback>\n");
    }
    put(b, "</assessmentItem>\n");
    return true;
}

// The zip archive: entries deflated at the package's level, the central directory in memory.
struct Zip {
    // The output buffer of the export, owned by the caller.
    Buf* out = nullptr; // drained to the file
    // Counts the bytes given to zipOut, whether or not they have reached the file yet. The
    // directory takes its positions from it, so everything in the archive has to go through
    // zipOut.
    unsigned long long offset = 0;
    unsigned long long entries = 0;
    Buf directory;
    // One compressor for all entries, reset at the start of each. A streamed entry must be ended
    // before another entry begins.
    z_stream z{};
    Buf deflated;
    unsigned short time = 0;
    unsigned short date = 0;
    // The streamed entry.
    unsigned long long local = 0;
    // These describe the entry between streamBegin and streamEnd; the checksum and `size` are of
    // the text before compression, `packed` of the bytes after it.
    unsigned long crc = 0;
    unsigned long long size = 0;
    unsigned long long packed = 0;
};

// Writes the lowest byte first, as zip wants, whatever the byte order of the machine: 45 in two
// bytes gives 2d 00.
void le(Buf& b, unsigned long long v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        putc1(b, char((v >> (8 * i)) & 0xff));
}

void zipOut(Zip& z, const char* p, size_t n)
{
    put(*z.out, p, n);
    z.offset += n;
    maybeDrain(*z.out);
}

// The header before an entry's data. For a streamed entry the checksum and sizes aren't known yet,
// so a flag announces that they follow the data, and the size fields hold 0xffffffff to point to
// the 64-bit extra field. Flags and method must agree with what directoryRecord writes later.
void localHeader(Zip& z, const char* name, bool streamed, unsigned short method, unsigned long crc,
                 unsigned long long packed, unsigned long long size)
{
    Buf h;
    const size_t len = std::strlen(name);
    le(h, 0x04034b50, 4);
    le(h, streamed ? 45 : 20, 2);
    le(h, (method == 8 ? 2 : 0) | (streamed ? 8 : 0), 2);
    le(h, method, 2);
    le(h, z.time, 2);
    le(h, z.date, 2);
    le(h, streamed ? 0 : crc, 4);
    le(h, streamed ? 0xffffffffu : packed, 4);
    le(h, streamed ? 0xffffffffu : size, 4);
    le(h, len, 2);
    le(h, streamed ? 20 : 0, 2);
    put(h, name, len);
    // The 64-bit extra field: 2 bytes of type, 2 of length and two sizes of 8, which make the 20
    // given above. The 16 is the two sizes alone.
    if (streamed) {
        le(h, 1, 2);
        le(h, 16, 2);
        le(h, 0, 8);
        le(h, 0, 8);
    }
    zipOut(z, h.p, h.n);
    std::free(h.p);
}

void directoryRecord(Zip& z, const char* name, bool streamed, unsigned short method,
                     unsigned long crc, unsigned long long packed, unsigned long long size,
                     unsigned long long local)
{
    // Holds only the values that don't fit 32 bits, in the fixed order size, packed, position.
    // 0xffffffff itself goes here too, because in the plain field it means "look in the extra
    // field". A size of 5 GB alone makes 8 bytes here and a field length of 12 with its own 4-byte
    // head.
    Buf extra;
    if (size >= 0xffffffffu)
        le(extra, size, 8);
    if (packed >= 0xffffffffu)
        le(extra, packed, 8);
    if (local >= 0xffffffffu)
        le(extra, local, 8);
    Buf& d = z.directory;
    const size_t len = std::strlen(name);
    le(d, 0x02014b50, 4);
    le(d, 0x032d, 2);
    le(d, extra.n || streamed ? 45 : 20, 2);
    le(d, (method == 8 ? 2 : 0) | (streamed ? 8 : 0), 2);
    le(d, method, 2);
    le(d, z.time, 2);
    le(d, z.date, 2);
    le(d, crc, 4);
    le(d, packed < 0xffffffffu ? packed : 0xffffffffu, 4);
    le(d, size < 0xffffffffu ? size : 0xffffffffu, 4);
    le(d, len, 2);
    le(d, extra.n ? extra.n + 4 : 0, 2);
    le(d, 0, 2);
    le(d, 0, 2);
    le(d, 0, 2);
    // The upper half holds the Unix file mode: a regular file, rw-r--r--.
    le(d, 0100644u << 16, 4);
    le(d, local < 0xffffffffu ? local : 0xffffffffu, 4);
    put(d, name, len);
    if (extra.n) {
        le(d, 1, 2);
        le(d, extra.n, 2);
        put(d, extra.p, extra.n);
    }
    std::free(extra.p);
    ++z.entries;
}

// A whole entry from memory.
void zipEntry(Zip& z, const char* name, const Buf& data)
{
    const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(data.p), uInt(data.n));
    // Must come before deflateBound and deflate, as the compressor is still at the end of the
    // previous entry.
    deflateReset(&z.z);
    z.deflated.n = 0;
    // Enough for the worst case, so the single deflate call with Z_FINISH finishes the entry and
    // needs no loop.
    reserve(z.deflated, deflateBound(&z.z, uLong(data.n)));
    z.z.next_in = reinterpret_cast<Bytef*>(data.p);
    z.z.avail_in = uInt(data.n);
    z.z.next_out = reinterpret_cast<Bytef*>(z.deflated.p);
    z.z.avail_out = uInt(z.deflated.cap);
    deflate(&z.z, Z_FINISH);
    const size_t packed = z.z.total_out;
    // An entry that doesn't get smaller is stored as it is, so compression never makes its data
    // longer.
    const bool stored = packed >= data.n;
    const unsigned short method = stored ? 0 : 8;
    // Taken before the header is written, since the directory points to the header and zipOut
    // moves the offset on.
    const unsigned long long local = z.offset;
    localHeader(z, name, false, method, crc, stored ? data.n : packed, data.n);
    if (stored)
        zipOut(z, data.p, data.n);
    else
        zipOut(z, z.deflated.p, packed);
    directoryRecord(z, name, false, method, crc, stored ? data.n : packed, data.n, local);
}

// A long entry, deflated as its text is made: begin, feed, end.
void streamBegin(Zip& z, const char* name)
{
    deflateReset(&z.z);
    z.local = z.offset;
    z.crc = crc32(0, nullptr, 0);
    z.size = 0;
    z.packed = 0;
    localHeader(z, name, true, 8, 0, 0, 0);
}

// Compresses the text so far and empties the buffer for the caller to fill again. The compressor
// may keep some of it back until a later call, so `packed` is final only after the one with
// Z_FINISH.
void streamFeed(Zip& z, Buf& text, int flush)
{
    z.crc = crc32(z.crc, reinterpret_cast<const Bytef*>(text.p), uInt(text.n));
    z.size += text.n;
    z.z.next_in = reinterpret_cast<Bytef*>(text.p);
    z.z.avail_in = uInt(text.n);
    unsigned char chunk[64 * 1024];
    int result = Z_OK;
    // A completely filled chunk means more output may be waiting, so it goes round again. When
    // finishing, it also goes on until the compressor reports the end of the stream.
    do {
        z.z.next_out = chunk;
        z.z.avail_out = sizeof chunk;
        result = deflate(&z.z, flush);
        const size_t made = sizeof chunk - z.z.avail_out;
        zipOut(z, reinterpret_cast<char*>(chunk), made);
        z.packed += made;
    } while (z.z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    text.n = 0;
}

// Finishes with whatever text is left, then writes the checksum and sizes that the local header
// had to leave open. Both sizes take 8 bytes because that header carries the 64-bit extra field.
// The directory gets the true values.
void streamEnd(Zip& z, const char* name, Buf& text)
{
    streamFeed(z, text, Z_FINISH);
    Buf d;
    le(d, 0x08074b50, 4);
    le(d, z.crc, 4);
    le(d, z.packed, 8);
    le(d, z.size, 8);
    zipOut(z, d.p, d.n);
    std::free(d.p);
    directoryRecord(z, name, true, 8, z.crc, z.packed, z.size, z.local);
}

void zipEnd(Zip& z)
{
    // Where the directory starts, read before writing it moves the offset.
    const unsigned long long at = z.offset;
    const unsigned long long size = z.directory.n;
    zipOut(z, z.directory.p, z.directory.n);
    Buf e;
    // Once a count or position reaches the limit of its plain field, a 64-bit record and a locator
    // pointing to it come first, and the usual end record holds the largest value in that field
    // instead.
    if (z.entries >= 0xffff || size >= 0xffffffffu || at >= 0xffffffffu) {
        // The directory is out and e is not, so this is where the 64-bit record will begin.
        const unsigned long long end64 = z.offset;
        le(e, 0x06064b50, 4);
        // The length of the record after this field: 2 + 2 + 4 + 4 and four times 8.
        le(e, 44, 8);
        le(e, 0x032d, 2);
        le(e, 45, 2);
        le(e, 0, 4);
        le(e, 0, 4);
        le(e, z.entries, 8);
        le(e, z.entries, 8);
        le(e, size, 8);
        le(e, at, 8);
        le(e, 0x07064b50, 4);
        le(e, 0, 4);
        le(e, end64, 8);
        le(e, 1, 4);
    }
    le(e, 0x06054b50, 4);
    le(e, 0, 4);
    le(e, z.entries < 0xffff ? z.entries : 0xffff, 2);
    le(e, z.entries < 0xffff ? z.entries : 0xffff, 2);
    le(e, size < 0xffffffffu ? size : 0xffffffffu, 4);
    le(e, at < 0xffffffffu ? at : 0xffffffffu, 4);
    le(e, 0, 2);
    zipOut(z, e.p, e.n);
    std::free(e.p);
}

// The four texts are owned copies, released by freeCategories.
struct Category {
    long long key;
    Text name;
    Text title;
    Text author;
    Text course;
    long long questions;
};

// The categories in key order, with how many questions each holds; the texts stay valid
// until the statement `st` is finalized... so they are copied.
Category* categories(sqlite3* db, int& count)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT KEY, CATEGORY, TITLE, AUTHOR, COURSE, (SELECT count(*) FROM "
                       "QUESTIONS WHERE CAT_KEY = KEY) FROM CATEGORIES ORDER BY KEY",
                       -1, &st, nullptr);
    int cap = 16;
    count = 0;
    auto* all = static_cast<Category*>(std::malloc(sizeof(Category) * size_t(cap)));
    // One byte more than the text, so even an empty one gets a block of its own that
    // freeCategories can free like the others.
    auto copy = [&](int c) {
        const Text t = column(st, c);
        char* s = static_cast<char*>(std::malloc(t.n + 1));
        std::memcpy(s, t.s, t.n);
        s[t.n] = '\0';
        return Text{s, t.n};
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (count == cap)
            all = static_cast<Category*>(std::realloc(all, sizeof(Category) * size_t(cap *= 2)));
        all[count++] = {sqlite3_column_int64(st, 0), copy(1), copy(2), copy(3), copy(4),
                        sqlite3_column_int64(st, 5)};
    }
    sqlite3_finalize(st);
    return all;
}

void freeCategories(Category* all, int count)
{
    for (int i = 0; i < count; ++i)
        for (Text* t : {&all[i].name, &all[i].title, &all[i].author, &all[i].course})
            std::free(const_cast<char*>(t->s));
    std::free(all);
}

// A category name in GIFT's and Moodle's paths: "/" doubled (and in GIFT a line break a blank).
void pathName(Buf& b, Text t, bool gift)
{
    for (size_t i = 0; i < t.n; ++i) {
        if (t.s[i] == '/')
            put(b, "//", 2);
        else if (gift && t.s[i] == '\n')
            putc1(b, ' ');
        else
            putc1(b, t.s[i]);
    }
}

// Writes the whole export into b, draining it on the way; the caller drains the rest. False comes
// only from a QTI item that can't be written, and even then everything allocated here is released.
bool writeAll(PlainFormat format, sqlite3* db, Buf& b)
{
    int count = 0;
    Category* all = categories(db, count);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
    // Runs on through all categories without starting again, as it names the QTI items and the
    // Moodle questions that have no text.
    long number = 0;
    bool ok = true;
    Zip zip;
    Buf item;
    Buf list;
    // The opening of each format. For CSV it is a UTF-8 byte order mark and the column names; the
    // string is split after the mark because the C of CATEGORY is a hex digit and would become
    // part of the escape.
    if (format == PlainFormat::Gift)
        put(b, "// Questions written by Examora in GIFT\n\n");
    else if (format == PlainFormat::Moodle)
        put(b, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
    else if (format == PlainFormat::Csv)
        put(b, "\xEF\xBB\xBF"
               "CATEGORY,TITLE,AUTHOR,COURSE,QUESTION,QUESTION_TYPE,ANSWER,RESPONSEA,RESPONSEB,"
               "RESPONSEC,RESPONSED,RESPONSEE,EXPLANATION,INCLUDE\r\n");
    else {
        zip.out = &b;
        // Negative window bits give raw deflate data without zlib's header and trailer, which is
        // what a zip entry holds.
        deflateInit2(&zip.z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        const time_t now = ::time(nullptr);
        struct tm local;
        localtime_r(&now, &local);
        // The packed time of zip has 5 bits for hours, 6 for minutes and 5 for seconds in steps of
        // two: 13:45:30 gives 13 * 2048 + 45 * 32 + 15 = 28079.
        zip.time = (unsigned short)(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
        // Zip counts years from 1980 and months from 1, tm from 1900 and 0, hence the 80 and the
        // 1.
        zip.date =
            (unsigned short)((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
        // The total from the counts in categories; the items themselves haven't been read yet. The
        // transaction around the export keeps these counts in step with the rows read later.
        long long items = 0;
        for (int c = 0; c < count; ++c)
            items += all[c].questions;
        // The manifest, then the test, each deflated as it is written.
        const char* cp = " xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 "
                         "http://www.imsglobal.org/xsd/imscp_v1p1.xsd\"";
        streamBegin(zip, "imsmanifest.xml");
        put(list, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest");
        put(list, cp);
        put(list, " identifier=\"MANIFEST\">\n  <metadata>\n    <schema>QTIv2.1 "
                  "Package</schema>\n    <schemaversion>1.0.0</schemaversion>\n  </metadata>\n"
                  "  <organizations/>\n  <resources>\n"
                  "    <resource identifier=\"RES-TEST\" type=\"imsqti_test_xmlv2p1\" "
                  "href=\"test.xml\">\n      <file href=\"test.xml\"/>\n");
        // Passes the text on in pieces of about 64 KB, so the manifest of a large bank never
        // stands in memory whole.
        for (long n = 1; n <= items; ++n) {
            put(list, "      <dependency identifierref=\"RES-");
            identifier(list, n);
            put(list, "\"/>\n");
            if (list.n >= 64 * 1024)
                streamFeed(zip, list, Z_NO_FLUSH);
        }
        put(list, "    </resource>\n");
        for (long n = 1; n <= items; ++n) {
            put(list, "    <resource identifier=\"RES-");
            identifier(list, n);
            put(list, "\" type=\"imsqti_item_xmlv2p1\" href=\"items/");
            identifier(list, n);
            put(list, ".xml\">\n      <file href=\"items/");
            identifier(list, n);
            put(list, ".xml\"/>\n    </resource>\n");
            if (list.n >= 64 * 1024)
                streamFeed(zip, list, Z_NO_FLUSH);
        }
        put(list, "  </resources>\n</manifest>\n");
        // Leaves `list` empty, ready for the next entry.
        streamEnd(zip, "imsmanifest.xml", list);

        streamBegin(zip, "test.xml");
        put(list, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<assessmentTest");
        put(list, kQtiRoot);
        put(list, " identifier=\"TEST\" title=\"Questions from Examora\">\n"
                  "  <testPart identifier=\"PART\" navigationMode=\"nonlinear\" "
                  "submissionMode=\"simultaneous\">\n");
        // Counts through the categories in the same order as `number` in the loop below, so
        // reference n leads to the file of question n.
        long n = 0;
        for (int c = 0; c < count; ++c) {
            char s[32];
            put(list, "    <assessmentSection identifier=\"S");
            put(list, s, size_t(std::snprintf(s, sizeof s, "%d", c + 1)));
            put(list, "\" title=\"");
            xmlEscaped(list, all[c].name, true);
            // A category without questions becomes an element closed at once, and the closing tag
            // after the loop is skipped to match.
            put(list, all[c].questions == 0 ? "\" visible=\"true\"/>\n" : "\" visible=\"true\">\n");
            for (long long i = 0; i < all[c].questions; ++i) {
                ++n;
                put(list, "      <assessmentItemRef identifier=\"");
                identifier(list, n);
                put(list, "\" href=\"items/");
                identifier(list, n);
                put(list, ".xml\"/>\n");
            }
            if (all[c].questions > 0)
                put(list, "    </assessmentSection>\n");
            if (list.n >= 64 * 1024)
                streamFeed(zip, list, Z_NO_FLUSH);
        }
        put(list, "  </testPart>\n</assessmentTest>\n");
        streamEnd(zip, "test.xml", list);
    }

    // In GIFT and Moodle an empty category still gets its heading, while in CSV it leaves no
    // trace.
    for (int c = 0; c < count && ok; ++c) {
        const Category& cat = all[c];
        if (format == PlainFormat::Gift) {
            put(b, "$CATEGORY: $course$/top/");
            pathName(b, cat.name, true);
            put(b, "\n\n");
        } else if (format == PlainFormat::Moodle) {
            put(b, "  <question type=\"category\">\n    <category>\n      <text>");
            // Built apart because cdataText needs the complete path to decide how to write it.
            Buf path;
            put(path, "$course$/top/");
            pathName(path, cat.name, false);
            cdataText(b, {path.p, path.n});
            std::free(path.p);
            put(b, "</text>\n    </category>\n  </question>\n");
        }
        sqlite3_bind_int64(st, 1, cat.key);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++number;
            switch (format) {
            case PlainFormat::Gift:
                giftQuestion(b, st);
                break;
            case PlainFormat::Moodle:
                moodleQuestion(b, st, number);
                break;
            case PlainFormat::Csv:
                csvField(b, cat.name);
                putc1(b, ',');
                csvField(b, cat.title);
                putc1(b, ',');
                csvField(b, cat.author);
                putc1(b, ',');
                csvField(b, cat.course);
                // The order of the CSV heading, not of kSelect: the type comes before the answer.
                // These are the raw columns, so letters, checks and empty responses are not
                // interpreted.
                for (int col :
                     {int(cQuestion), int(cType), int(cAnswer), int(cResponse), cResponse + 1,
                      cResponse + 2, cResponse + 3, cResponse + 4, int(cExplanation)}) {
                    putc1(b, ',');
                    csvField(b, column(st, col));
                }
                // Only a text of exactly "1" counts as included; NULL and anything else give 0.
                put(b, column(st, cInclude).n == 1 && column(st, cInclude).s[0] == '1' ? ",1\r\n"
                                                                                       : ",0\r\n");
                break;
            case PlainFormat::Qti: {
                // Forgets the last item but keeps its memory for this one.
                item.n = 0;
                // This break leaves only the switch; the test after the switch leaves the row
                // loop, and the condition of the outer loop ends the rest.
                if (!(ok = qtiItem(item, st, number)))
                    break;
                char entry[64];
                std::snprintf(entry, sizeof entry, "items/Q%04ld.xml", number);
                zipEntry(zip, entry, item);
                break;
            }
            }
            if (!ok)
                break;
            maybeDrain(b);
        }
        // Needed before the next category's key can be bound, and it ends the reading when the row
        // loop was left early.
        sqlite3_reset(st);
    }
    if (format == PlainFormat::Moodle)
        put(b, "</quiz>\n");
    // Also runs after a failed item, so that the compressor is released; the caller throws that
    // file away.
    if (format == PlainFormat::Qti) {
        zipEnd(zip);
        deflateEnd(&zip.z);
    }
    std::free(item.p);
    std::free(list.p);
    std::free(zip.directory.p);
    std::free(zip.deflated.p);
    sqlite3_finalize(st);
    freeCategories(all, count);
    return ok;
}

} // namespace

// Returns true only once the finished file stands at `out`. On failure the temporary file is
// removed and a file already at `out` is left as it was.
bool writePlainExport(PlainFormat format, const char* bank, const char* out)
{
    sqlite3* db = openLikeTheProgram(QString::fromUtf8(bank));
    if (!db)
        return false;
    // A temporary file beside the file, on disk before it replaces the file.
    char temp[4096];
    // In the same folder, so the rename stays within one file system and replaces the old file in
    // one step.
    std::snprintf(temp, sizeof temp, "%s.XXXXXX", out);
    const int fd = mkstemp(temp);
    FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        sqlite3_close(db);
        return false;
    }
    Buf b;
    b.file = file;
    // One transaction for the whole export, so the categories, their counts and the questions all
    // come from the same state of the bank.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = writeAll(format, db, b);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Writes what is left below the 64 KB mark; it has to come before the look at b.failed.
    drain(b);
    std::free(b.p);
    // mkstemp makes a file only its owner can read; this gives it the rights of an ordinary one.
    fchmod(fd, 0644);
    // fflush hands the library's buffer to the system and fsync puts it on disk. The other way
    // round, the last bytes could still be missing after the rename.
    ok = ok && !b.failed && std::fflush(file) == 0 && fsync(fd) == 0;
    // fclose stands first so that the file is closed even when something has already failed.
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temp, out) != 0) {
        std::remove(temp);
        return false;
    }
    return true;
}

} // namespace examora::bench
