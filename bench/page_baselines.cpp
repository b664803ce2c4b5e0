/*
 * Builds two kinds of exam page from the rows of OUT_BIN: an HTML page that a script in the
 * browser scores, and a VBScript server page whose exam is also recorded in the database.
 * Statement hands out each row's columns as views into SQLite's memory, and the page writers pass
 * them straight on to PageFile, which buffers the bytes and renames the finished file into place.
 * Those views last only until the statement's next step, so a row is written out, and recorded,
 * before the next one is read. Each writer works inside one transaction, and a failed step or
 * write throws std::runtime_error.
 */
#include "page_baselines.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace examora::bench
{

namespace
{

// A prepared statement, finalized when it goes.
class Statement
{
public:
    // If preparing fails, SQLite leaves s_ null, so nothing is left to finalize although a
    // throwing constructor skips the destructor.
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool step()
    {
        // False means the statement ran to its end; any code other than a row or the end, a busy
        // database included, throws.
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return false;
    }
    // Runs an INSERT with the values bound, ready for the next.
    void run()
    {
        step();
        // A reset keeps the bound values, so a parameter that is the same for every row needs
        // binding only once.
        sqlite3_reset(s_);
    }
    // A text without a value is bound as an empty one, as the program records it. The text
    // must stay as it is until the statement has run (a column of the row being read does).
    void bind(int i, std::string_view text)
    {
        // SQLite binds NULL for a null pointer whatever the length, and text() returns such a view
        // for a NULL column; hence the "" in its place.
        sqlite3_bind_text(s_, i, text.data() ? text.data() : "", int(text.size()), SQLITE_STATIC);
    }
    void bind(int i, sqlite3_int64 n) { sqlite3_bind_int64(s_, i, n); }
    void bindNull(int i) { sqlite3_bind_null(s_, i); }

    bool null(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    std::string_view text(int c) const
    {
        // The text is fetched before its length, because sqlite3_column_bytes must count the bytes
        // of the UTF-8 form that sqlite3_column_text produces. The view dies at the next step,
        // reset or finalize.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return p ? std::string_view(p, size_t(sqlite3_column_bytes(s_, c))) : std::string_view();
    }
    // NULL reads as 0 here, so an unset check column counts as not correct.
    bool flag(int c) const { return sqlite3_column_int(s_, c) == 1; }
    sqlite3_int64 integer(int c) const { return sqlite3_column_int64(s_, c); }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The page file: bytes gather in a buffer of 64 KiB that is written whenever it is full, the
// disk asked to start on each megabyte written; commit() flushes the file to the disk and
// renames it over the page. A file never committed is removed.
class PageFile
{
public:
    explicit PageFile(const std::string& path) : target_(path), temporary_(path + ".part")
    {
        // The part file lies beside the page because rename() works only within one file system;
        // O_TRUNC empties one left by an earlier run.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + temporary_);
    }
    ~PageFile()
    {
        // commit() sets the descriptor to -1 once the file is closed. If it is still open here,
        // the writing stopped early, and the page that was there before stays as it was.
        if (fd_ < 0)
            return;
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    void put(std::string_view piece)
    {
        // used_ never exceeds the buffer's size, so the subtraction cannot wrap. With 65000 bytes
        // held, 536 are free: a piece of 600 bytes flushes first and then starts at offset 0.
        if (piece.size() > sizeof buffer_ - used_) {
            flush();
            // A piece that would fill the whole buffer is written directly; the flush before it
            // keeps the bytes in order.
            if (piece.size() >= sizeof buffer_) {
                writeAll(piece.data(), piece.size());
                return;
            }
        }
        std::memcpy(buffer_ + used_, piece.data(), piece.size());
        used_ += piece.size();
    }
    void put(char c)
    {
        if (used_ == sizeof buffer_)
            flush();
        buffer_[used_++] = c;
    }
    // The fold writes the pieces from left to right. view() makes each a string_view, for which
    // the non-template put() is preferred, so this overload does not call itself.
    template <typename... Pieces> void put(const Pieces&... pieces) { (put(view(pieces)), ...); }

    void commit()
    {
        flush();
        // The data must reach the disk before the rename, or a crash could leave the page's name
        // on a file without its contents.
        if (::fdatasync(fd_) != 0 || ::close(fd_) != 0)
            throw std::runtime_error("cannot write " + temporary_);
        fd_ = -1;
        if (::rename(temporary_.c_str(), target_.c_str()) != 0)
            throw std::runtime_error("cannot put " + target_ + " in place");
    }

private:
    static std::string_view view(std::string_view s) { return s; }
    // The view points at the caller's own character, so it is good only for the duration of the
    // put() call.
    static std::string_view view(const char& c) { return {&c, 1}; }

    void flush()
    {
        writeAll(buffer_, used_);
        used_ = 0;
    }
    void writeAll(const char* data, size_t size)
    {
        for (size_t at = 0; at < size;) {
            // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
            // A result of 0 throws as well, which keeps the loop from spinning.
            const ssize_t n = ::write(fd_, data + at, size - at);
            if (n <= 0)
                throw std::runtime_error("cannot write " + temporary_);
            at += size_t(n);
        }
        written_ += off_t(size);
        // This only starts the disk on the bytes since the last request, without waiting, so that
        // fdatasync() in commit() finds less left to do. It guarantees nothing by itself, and its
        // result is not looked at.
        if (written_ - queued_ >= kWriteback) {
            ::sync_file_range(fd_, queued_, written_ - queued_, SYNC_FILE_RANGE_WRITE);
            queued_ = written_;
        }
    }

    static constexpr off_t kWriteback = 1024 * 1024;
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    char buffer_[64 * 1024];
    size_t used_ = 0;
    off_t written_ = 0;
    off_t queued_ = 0;
};

// A question's number in decimal, formatted once per row.
struct Number {
    // snprintf returns the length without the final NUL. A 64-bit long needs at most 20 characters
    // with its sign, so 24 always suffice. The view converted from a Number points into it and
    // must not outlive it.
    explicit Number(long n) : size(size_t(std::snprintf(digits, sizeof digits, "%ld", n))) {}
    operator std::string_view() const { return {digits, size}; }
    char digits[24];
    size_t size;
};

bool blank(std::string_view t)
{
    // True for an empty text and for a NULL column too; a tab or line break makes a text not
    // blank.
    return t.find_first_not_of(' ') == std::string_view::npos;
}

const char* const kLetters = "ABCDE";

// OUT_BIN's columns in the order the statements below select them.
enum Column { Question, Answer, Ra, Rb, Rc, Rd, Re, Explanation, Type, Ca, Cb, Cc, Cd, Ce };

// The column order must match the Column enum, where Ra + i and Ca + i also rely on the five
// responses and the five checks being consecutive. The fixed row order gives a question the same
// number in each pass.
const char* const kSelect =
    "SELECT QUESTION, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, RESPONSEE, "
    "EXPLANATION, QUESTION_TYPE, CHECK_A, CHECK_B, CHECK_C, CHECK_D, CHECK_E FROM OUT_BIN "
    "ORDER BY rowid";

// The practice page's script needs only a question's kind: T, C, A (Multiple Answer) or none.
char kindOf(std::string_view type)
{
    return type == "TF" ? 'T' : type == "MC" ? 'C' : type == "MA" ? 'A' : ' ';
}

std::string_view labelOf(char kind)
{
    // A question of an unknown type gets the multiple-choice label, and radio buttons with it.
    return kind == 'T'   ? " (True/False) "
           : kind == 'A' ? " (Multiple Answer) "
                         : " (Multiple Choice) ";
}

} // namespace

// Goes over the questions three times: for the script's answers, for the form and for the list of
// correct answers. The transaction lets the passes see the same rows, so the numbers agree. The
// connection must not be in a transaction already, and an exception leaves this one for the caller
// to end.
void writePracticePage(sqlite3* db, const std::string& path, const std::string& title,
                       const std::string& instructions)
{
    exec(db, "BEGIN");
    PageFile out(path);
    out.put("\xEF\xBB\xBF<HTML>\r\n<META NAME = \"GENERATOR\"CONTENT = \"EXAMORA 4.0\">\r\n");
    if (blank(title))
        out.put("<title>Examora Practice Exam</title>\r\n<h2><center>Examora Practice "
                "Exam</center></h2>\r\n");
    else
        out.put("<title>", title, "</title>\r\n<h2><center>", title, "</center></h2>\r\n");
    out.put("<body bgcolor =\"#ffffff\">\r\n<font face=\"ARIAL\">\r\n<SCRIPT LANGUAGE = "
            "\"JAVASCRIPT\">\r\n");

    std::vector<char> kinds;
    {
        Statement s(db, "SELECT QUESTION_TYPE, ANSWER FROM OUT_BIN ORDER BY rowid");
        while (s.step()) {
            // The kinds are remembered so that the two script functions below can be written
            // without reading the table again.
            const char kind = kindOf(s.text(0));
            kinds.push_back(kind);
            const Number num(long(kinds.size()));
            out.put("answer", num, "=\"", s.text(1), "\"\r\naa", num, "=\"N\"\r\n");
            if (kind == 'A')
                for (char l = 'a'; l <= 'e'; ++l)
                    out.put("aa", num, l, "=\"\"\r\n");
        }
    }
    out.put("function scoretest (form) {\r\na=0\r\nincorrect=\"\"\r\n");
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Number num(long(i + 1));
        // The ticked letters are joined in the order a to e before the comparison: with A and C
        // ticked, aa1 becomes "AC" and counts as right only if answer1 is exactly "AC".
        if (kinds[i] == 'A')
            out.put("aa", num, "=aa", num, "a+aa", num, "b+aa", num, "c+aa", num, "d+aa", num,
                    "e\r\n");
        out.put("if  (aa", num, "!=answer", num, ") {\r\na=a+1\r\nincorrect=incorrect+\"", num,
                ", \"\r\n}\r\n");
    }
    out.put("if (a==0) {\r\nvar grade = \"Congratulations!  All Questions Answered "
            "Correctly!!\"\r\nwindow.status = \"Congratulations! All Questions Answered "
            "Correctly!!\"\r\nalert(grade)}\r\nelse {\r\nvar grade = \"You Missed Question(s) \" "
            "+ incorrect + \" \"\r\nwindow.status = \"You Missed Question(s) \" + incorrect + \" "
            "\"\r\nalert(grade)}\r\n}\r\nfunction clearzz() {\r\nwindow.status=\" \"\r\n");
    // Resetting the form does not touch script variables, so clearzz() puts each back to its
    // starting value; otherwise old choices would still be scored.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Number num(long(i + 1));
        out.put("aa", num, "=\"N\"\r\n");
        if (kinds[i] == 'A')
            for (char l = 'a'; l <= 'e'; ++l)
                out.put("aa", num, l, "=\"\"\r\n");
    }
    // The links to the answers need the number of questions after the vector has been emptied.
    const size_t count = kinds.size();
    kinds = {};
    out.put("}\r\n</script>\r\n<p>", instructions,
            "</p>\r\n<hr><br><form name=\"form\" autocomplete=\"off\">\r\n");

    {
        Statement s(db, kSelect);
        for (long n = 1; s.step(); ++n) {
            const Number num(n);
            const char kind = kindOf(s.text(Type));
            const bool tf = kind == 'T', ma = kind == 'A';
            out.put("<a name =\"q", num, "\">\r\n<p> Question # ", num, labelOf(kind),
                    s.text(Question), "\r\n<ol>\r\n");
            for (int i = 0; i < 5; ++i) {
                const std::string_view r = s.text(Ra + i);
                // The first two responses are shown even when blank; a true/false question shows
                // no others.
                if (i >= 2 && (tf || blank(r)))
                    continue;
                const char upper = kLetters[i];
                out.put("<input type=\"", ma ? "checkbox" : "radio", "\" name=\"q", num,
                        "\" onclick=");
                // The onclick value has no quotes around it, so it must not contain a blank. For
                // response B of question 1 it is aa1b=this.checked?"B":"" with a checkbox and
                // aa1="B" with a radio button.
                if (ma)
                    out.put("aa", num, char('a' + i), "=this.checked?\"", upper, "\":\"\"");
                else
                    out.put("aa", num, "=\"", upper, "\"");
                out.put("> ", upper, ") ", r, "<br>\r\n");
            }
            out.put("</ol>\r\n");
        }
    }
    out.put("<hr>\r\n<input type=\"button\" name=\"submit\" value=\"Grade "
            "Examination\"onclick=scoretest(this.form)>\r\n<input type=\"reset\" name=\"reset\" "
            "value=\"Reset Answers\" onclick=clearzz()>\r\n</form>\r\n<p>\r\n<a "
            "name=\"links\">\r\n<h4>Correct Answers</h4>\r\n");
    for (size_t n = 1; n <= count; ++n) {
        // The braces matter: with parentheses this line would declare a function instead of a
        // Number.
        const Number num{long(n)};
        out.put("<a href=\"#m", num, n == 1 ? "\">" : "\">, ", num, "</a>\r\n");
    }

    {
        Statement s(db, kSelect);
        for (long n = 1; s.step(); ++n) {
            const char kind = kindOf(s.text(Type));
            // Questions of an unknown type get no answer section, but n still counts them, so the
            // numbers after them stay right.
            if (kind == ' ')
                continue;
            const Number num(n);
            out.put("<pre>\r\n");
            // Line breaks count inside <pre>, so these blank lines push each answer well away from
            // the one before.
            for (int i = 0; i < 38; ++i)
                out.put("\r\n");
            out.put("</pre>\r\n<a name=\"m", num, "\"><p>\r\nQuestion # ", num, " ", labelOf(kind),
                    s.null(Question) ? std::string_view("Null") : s.text(Question), "</p>\r\n");
            const std::string_view answer = s.text(Answer);
            if (kind == 'T') {
                out.put(answer == "A" ? "<p> Answer: True\r\n" : "<p> Answer: False\r\n",
                        "</p><p><i>");
            } else if (kind == 'C') {
                out.put("<p> Answer: ");
                // The whole answer is compared with one letter: "B" prints response B, while "BC"
                // matches none and leaves the line without a response.
                for (int i = 0; i < 5; ++i)
                    if (answer == std::string_view(kLetters + i, 1))
                        out.put("(", kLetters[i], ") ",
                                s.null(Ra + i) ? std::string_view("Null") : s.text(Ra + i), "\r\n");
                out.put("</p><p><i>\r\n");
            } else {
                // Here the correct responses come from the CHECK columns and not from ANSWER, and
                // a blank response is passed over even if checked.
                for (int i = 0; i < 5; ++i)
                    if (s.flag(Ca + i) && !blank(s.text(Ra + i)))
                        out.put("<p> (", kLetters[i], ") ", s.text(Ra + i), "<BR>\r\n");
                out.put("</p><p><i>\r\n");
            }
            if (!blank(s.text(Explanation)))
                out.put(s.text(Explanation), "\r\n");
            out.put("</i> <a href=\"#links\">BACK</a></p>\r\n");
        }
    }
    out.commit();
    exec(db, "COMMIT");
}

namespace
{

// A value between the quotes of a VBScript line, written where it stands: line breaks become
// blanks, quotes are doubled, blanks at both ends go, "%>" cannot end the script block and a
// NUL is joined in as Chr(0). The runs between those are copied whole.
void putEscaped(PageFile& out, std::string_view text)
{
    // Line breaks are trimmed at the ends like blanks, since they would turn into blanks anyway;
    // tabs stay.
    const auto blankAt = [&](size_t i) {
        return text[i] == ' ' || text[i] == '\r' || text[i] == '\n';
    };
    size_t first = 0, last = text.size();
    while (first < last && blankAt(first))
        ++first;
    while (last > first && blankAt(last - 1))
        --last;
    // run is where the text not yet written begins. Each replacement first sends out the run
    // before it, so a text without special characters goes out in one piece.
    size_t run = first;
    for (size_t i = first; i < last; ++i) {
        const char c = text[i];
        std::string_view replacement;
        if (c == '\r' || c == '\n')
            replacement = " ";
        else if (c == '"')
            replacement = "\"\"";
        else if (c == '\0')
            replacement = "\" & Chr(0) & \"";
        else if (c == '%' && i + 1 < last && text[i + 1] == '>')
            replacement = "%\" & \">";
        else
            continue;
        out.put(text.substr(run, i - run), replacement);
        // A percent sign gets this far only as part of "%>", which was replaced as a pair, so the
        // ">" is skipped. The text a%>b comes out as a%" & ">b.
        if (c == '%')
            ++i;
        run = i + 1;
    }
    out.put(text.substr(run, last - run));
}

// The responses a question shows (A and B always, C to E when not blank) and its correct
// letters, as the record keeps them: bank letters of ANSWER, each once, in ANSWER's order; and
// the printed letters of the correct responses in the order shown.
struct Recorded {
    // At most five letters go into each array, so the counts, not a terminating NUL, give the
    // lengths.
    char shown[6] = {};
    size_t shownCount = 0;
    char correct[6] = {};
    size_t correctCount = 0;
    char placed[6] = {};
    size_t placedCount = 0;
};

// With C blank, D filled in and the answer "DB", shown is "ABD" and correct is "DB". D is printed
// third, under the letter C, so placed is "BC".
Recorded recorded(const Statement& s)
{
    Recorded r;
    for (int i = 0; i < 5; ++i)
        if (i < 2 || !blank(s.text(Ra + i)))
            r.shown[r.shownCount++] = kLetters[i];
    // Characters outside A to E, such as separators or small letters, are ignored. With repeats
    // dropped too, correct cannot outgrow its array.
    for (const char c : s.text(Answer))
        if (c >= 'A' && c <= 'E' &&
            std::string_view(r.correct, r.correctCount).find(c) == std::string_view::npos)
            r.correct[r.correctCount++] = c;
    const std::string_view correct(r.correct, r.correctCount);
    for (size_t p = 0; p < r.shownCount; ++p)
        if (correct.find(r.shown[p]) != std::string_view::npos)
            r.placed[r.placedCount++] = kLetters[p];
    return r;
}

} // namespace

// Writes the page and records the exam in the same pass over the questions, within one
// transaction. As in writePracticePage(), the connection must not be in a transaction yet, and an
// exception leaves this one open for the caller to roll back.
void writeServerPage(sqlite3* db, const std::string& path, const ServerHead& head)
{
    exec(db, "BEGIN");
    sqlite3_int64 count = 0;
    {
        // The count is needed ahead of the rows, because the page declares its arrays with it.
        // Being read in the same transaction, it equals the number of rows written below.
        Statement s(db, "SELECT count(*) FROM OUT_BIN");
        s.step();
        count = s.integer(0);
    }
    std::string engine;
    {
        Statement s(db, "SELECT program FROM script ORDER BY rowid LIMIT 1");
        if (!s.step())
            throw std::runtime_error("no engine");
        // Copied into a string because the statement, and the column's memory with it, goes at the
        // end of this block.
        engine = s.text(0);
    }
    {
        // Checked before the page file is opened, so a second run with the same id leaves the
        // existing page alone.
        Statement s(db, "SELECT 1 FROM EXAMS WHERE EXAM_ID = ?");
        s.bind(1, head.id);
        if (s.step())
            throw std::runtime_error("the exam is already recorded");
    }
    {
        Statement exam(db, "INSERT INTO EXAMS (EXAM_ID, KIND, MADE, TITLE, SEED, PAPER, "
                           "SHEET_LAYOUT, SHEETS, VERSIONS) VALUES (?, 'server', ?, ?, NULL, "
                           "NULL, 0, 0, 1)");
        exam.bind(1, head.id);
        exam.bind(2, head.made);
        exam.bind(3, head.recordTitle);
        exam.run();
    }

    PageFile out(path);
    const Number n{long(count)};
    out.put("\xEF\xBB\xBF<%@ Language=VBScript CODEPAGE=65001%>\r\n<%\r\n"
            "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n'xxxxxxxxxxxxxx Declarations\r\n\r\n");
    for (const char* array : {"question", "responsea", "responseb", "responsec", "responsed",
                              "responsee", "question_type", "qanswer", "explanation"})
        out.put("dim ", std::string_view(array), "(", n, ")\r\n");
    // The head's strings go between the quotes exactly as given, unlike the questions' texts,
    // which pass through putEscaped(); any quote in them must therefore be doubled already.
    out.put("dim instructions, body, title, id, header, footer, pfile, ccount, expire, "
            "ncount\r\ndim db, rs\r\ndim correct, wrong\r\ndim rnumber\r\ndim email, email_to, "
            "email_server\r\ndim answer(100)\r\n\r\n\r\n'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n"
            "'xxxxxxxxxx operationalize your global variables\r\nrnumber = ",
            n, "\r\nid = \"", head.id, "\"\r\ninstructions = \"", head.instructions,
            "\"\r\ntitle = \"", head.title, "\"\r\npfile = \"", head.pfile,
            "\"\r\nbody = \"<body bgcolor=\"\"white\"\">\"\r\nemail = \"", head.email,
            "\"\r\nemail_to = \"", head.emailTo, "\"\r\nemail_server = \"", head.emailServer,
            "\"\r\npassword = \"", head.password, "\"\r\n");

    static const char* const arrays[] = {"question_type", "question",  "responsea",
                                         "responseb",     "responsec", "responsed",
                                         "responsee",     "qanswer",   "explanation"};
    // Entry i is the column that fills arrays[i]. The two lists must change together, along with
    // the count of 9 in the loop below.
    static const int columns[] = {Type, Question, Ra, Rb, Rc, Rd, Re, Answer, Explanation};
    Statement question(db,
                       "INSERT INTO EXAM_QUESTIONS (EXAM_ID, ITEM, QUESTION_KEY, QUESTION_TYPE, "
                       "QUESTION, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, RESPONSEE, "
                       "EXPLANATION, ANSWER) VALUES (?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement order(db, "INSERT INTO EXAM_ORDER (EXAM_ID, VERSION, POSITION, ITEM, "
                        "RESPONSE_ORDER, ANSWER) VALUES (?, 'A', ?, ?, ?, ?)");
    // Bound once for all rows, as run() keeps the bindings.
    question.bind(1, head.id);
    order.bind(1, head.id);
    Statement s(db, kSelect);
    for (long item = 0; s.step(); ++item) {
        // The page's arrays and ITEM count from 0, the heading and POSITION from 1: the third row
        // has index and ITEM 2, number and POSITION 3.
        const Number index(item), number(item + 1);
        out.put("'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n'xxxxxxxxxxxx Question ", number,
                "\r\n\r\n");
        for (int i = 0; i < 9; ++i) {
            out.put(std::string_view(arrays[i]), "(", index, ") = \"");
            putEscaped(out, s.text(columns[i]));
            out.put("\"\r\n");
        }
        out.put("\r\n\r\n");

        // The inserts below bind views into r and into the current row without copying, so both
        // must stay unchanged until the two run() calls are done.
        const Recorded r = recorded(s);
        // The NULL for QUESTION_KEY in the statement takes no parameter number, so the type is
        // parameter 3, the responses are 5 to 9 and the answer is 11.
        question.bind(2, sqlite3_int64(item));
        question.bind(3, s.text(Type));
        question.bind(4, s.text(Question));
        for (int i = 0; i < 5; ++i)
            question.bind(5 + i, s.text(Ra + i));
        question.bind(10, s.text(Explanation));
        // The question keeps the bank's letters, while EXAM_ORDER below gets the letters as
        // printed.
        question.bind(11, std::string_view(r.correct, r.correctCount));
        question.run();
        order.bind(2, sqlite3_int64(item + 1));
        order.bind(3, sqlite3_int64(item));
        order.bind(4, std::string_view(r.shown, r.shownCount));
        order.bind(5, std::string_view(r.placed, r.placedCount));
        order.run();
    }
    // The engine's text follows inside the script block opened at the top, which nothing written
    // here closes.
    out.put(engine, "\r\n");
    // The page is put in place before COMMIT, so if writing it fails, the exception comes before
    // the exam's record is made permanent.
    out.commit();
    exec(db, "COMMIT");
}

} // namespace examora::bench
