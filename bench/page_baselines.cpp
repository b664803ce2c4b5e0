#include "page_baselines.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace examora::bench
{

namespace
{

// OUT_BIN's columns in the order the statements below select them.
enum Column { Question, Answer, Ra, Rb, Rc, Rd, Re, Explanation, Type, Ca, Cb, Cc, Cd, Ce };

const char* const kSelect =
    "SELECT QUESTION, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, RESPONSEE, "
    "EXPLANATION, QUESTION_TYPE, CHECK_A, CHECK_B, CHECK_C, CHECK_D, CHECK_E FROM OUT_BIN "
    "ORDER BY rowid";

struct Row {
    sqlite3_stmt* s;
    bool null(int c) const { return sqlite3_column_type(s, c) == SQLITE_NULL; }
    std::string_view text(int c) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return p ? std::string_view(p, size_t(sqlite3_column_bytes(s, c))) : std::string_view();
    }
    bool flag(int c) const { return sqlite3_column_int(s, c) == 1; }
};

bool blank(std::string_view t)
{
    return t.find_first_not_of(' ') == std::string_view::npos;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return s;
}

const char* const kLetters = "ABCDE";

// Appends every piece to the section, without building a string for any of them.
template <typename... Pieces> void put(std::string& out, const Pieces&... pieces)
{
    (out.append(std::string_view(pieces)), ...);
}

struct Letter {
    char c;
    operator std::string_view() const { return {&c, 1}; }
};

} // namespace

std::string composePracticePage(sqlite3* db, const std::string& title,
                                const std::string& instructions)
{
    std::string declarations, grading, clearing, questions, index, answers;
    sqlite3_stmt* s = prepare(db, kSelect);
    int n = 0;
    char digits[16];
    while (sqlite3_step(s) == SQLITE_ROW) {
        const Row row{s};
        const std::string_view num(digits, size_t(std::snprintf(digits, sizeof digits, "%d", ++n)));
        const std::string_view type = row.text(Type);
        const bool tf = type == "TF", mc = type == "MC", ma = type == "MA";
        const std::string_view label = tf   ? " (True/False) "
                                       : ma ? " (Multiple Answer) "
                                            : " (Multiple Choice) ";

        put(declarations, "answer", num, "=\"", row.text(Answer), "\"\r\naa", num, "=\"N\"\r\n");
        put(clearing, "aa", num, "=\"N\"\r\n");
        if (ma)
            for (int i = 0; i < 5; ++i) {
                const Letter l{char('a' + i)};
                put(declarations, "aa", num, l, "=\"\"\r\n");
                put(clearing, "aa", num, l, "=\"\"\r\n");
            }
        if (ma)
            put(grading, "aa", num, "=aa", num, "a+aa", num, "b+aa", num, "c+aa", num, "d+aa", num,
                "e\r\n");
        put(grading, "if  (aa", num, "!=answer", num, ") {\r\na=a+1\r\nincorrect=incorrect+\"", num,
            ", \"\r\n}\r\n");

        put(questions, "<a name =\"q", num, "\">\r\n<p> Question # ", num, label,
            row.text(Question), "\r\n<ol>\r\n");
        for (int i = 0; i < 5; ++i) {
            const std::string_view r = row.text(Ra + i);
            if (i >= 2 && (tf || blank(r)))
                continue;
            const Letter upper{kLetters[i]};
            put(questions, "<input type=\"", ma ? "checkbox" : "radio", "\" name=\"q", num,
                "\" onclick=");
            if (ma)
                put(questions, "aa", num, Letter{char('a' + i)}, "=this.checked?\"", upper,
                    "\":\"\"");
            else
                put(questions, "aa", num, "=\"", upper, "\"");
            put(questions, "> ", upper, ") ", r, "<br>\r\n");
        }
        put(questions, "</ol>\r\n");

        put(index, "<a href=\"#m", num, n == 1 ? "\">" : "\">, ", num, "</a>\r\n");

        if (!tf && !mc && !ma)
            continue;
        put(answers, "<pre>\r\n");
        for (int i = 0; i < 38; ++i)
            put(answers, "\r\n");
        put(answers, "</pre>\r\n<a name=\"m", num, "\"><p>\r\nQuestion # ", num, " ", label,
            row.null(Question) ? std::string_view("Null") : row.text(Question), "</p>\r\n");
        if (tf) {
            put(answers, row.text(Answer) == "A" ? "<p> Answer: True\r\n" : "<p> Answer: False\r\n",
                "</p><p><i>");
        } else if (mc) {
            put(answers, "<p> Answer: ");
            for (int i = 0; i < 5; ++i)
                if (row.text(Answer) == std::string_view(kLetters + i, 1))
                    put(answers, "(", Letter{kLetters[i]}, ") ",
                        row.null(Ra + i) ? std::string_view("Null") : row.text(Ra + i), "\r\n");
            put(answers, "</p><p><i>\r\n");
        } else {
            for (int i = 0; i < 5; ++i)
                if (row.flag(Ca + i) && !blank(row.text(Ra + i)))
                    put(answers, "<p> (", Letter{kLetters[i]}, ") ", row.text(Ra + i), "<BR>\r\n");
            put(answers, "</p><p><i>\r\n");
        }
        if (!blank(row.text(Explanation)))
            put(answers, row.text(Explanation), "\r\n");
        put(answers, "</i> <a href=\"#links\">BACK</a></p>\r\n");
    }
    sqlite3_finalize(s);

    std::string page = "\xEF\xBB\xBF<HTML>\r\n<META NAME = \"GENERATOR\"CONTENT = \"EXAMORA "
                       "4.0\">\r\n";
    page += blank(title)
                ? "<title>Examora Practice Exam</title>\r\n<h2><center>Examora Practice "
                  "Exam</center></h2>\r\n"
                : "<title>" + title + "</title>\r\n<h2><center>" + title + "</center></h2>\r\n";
    page += "<body bgcolor =\"#ffffff\">\r\n<font face=\"ARIAL\">\r\n<SCRIPT LANGUAGE = "
            "\"JAVASCRIPT\">\r\n";
    page += declarations;
    page += "function scoretest (form) {\r\na=0\r\nincorrect=\"\"\r\n";
    page += grading;
    page += "if (a==0) {\r\nvar grade = \"Congratulations!  All Questions Answered "
            "Correctly!!\"\r\nwindow.status = \"Congratulations! All Questions Answered "
            "Correctly!!\"\r\nalert(grade)}\r\nelse {\r\nvar grade = \"You Missed Question(s) \" "
            "+ incorrect + \" \"\r\nwindow.status = \"You Missed Question(s) \" + incorrect + \" "
            "\"\r\nalert(grade)}\r\n}\r\nfunction clearzz() {\r\nwindow.status=\" \"\r\n";
    page += clearing;
    page += "}\r\n</script>\r\n<p>" + instructions +
            "</p>\r\n<hr><br><form name=\"form\" "
            "autocomplete=\"off\">\r\n";
    page += questions;
    page += "<hr>\r\n<input type=\"button\" name=\"submit\" value=\"Grade "
            "Examination\"onclick=scoretest(this.form)>\r\n<input type=\"reset\" name=\"reset\" "
            "value=\"Reset Answers\" onclick=clearzz()>\r\n</form>\r\n<p>\r\n<a "
            "name=\"links\">\r\n<h4>Correct Answers</h4>\r\n";
    page += index;
    page += answers;
    return page;
}

namespace
{

// A value between the quotes of a VBScript line: line breaks become blanks, quotes are doubled,
// blanks at both ends go, "%>" cannot end the script block and a NUL is joined in as Chr(0).
void appendEscaped(std::string& out, std::string_view text)
{
    const auto blankAt = [&](size_t i) {
        return text[i] == ' ' || text[i] == '\r' || text[i] == '\n';
    };
    size_t first = 0, last = text.size();
    while (first < last && blankAt(first))
        ++first;
    while (last > first && blankAt(last - 1))
        --last;
    for (size_t i = first; i < last; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n')
            out += ' ';
        else if (c == '"')
            out += "\"\"";
        else if (c == '\0')
            out += "\" & Chr(0) & \"";
        else if (c == '%' && i + 1 < last && text[i + 1] == '>') {
            out += "%\" & \">";
            ++i;
        } else
            out += c;
    }
}

} // namespace

std::string composeServerPage(sqlite3* db, const ServerHead& head)
{
    std::string questions;
    sqlite3_stmt* s = prepare(db, kSelect);
    int n = 0;
    static const char* const arrays[] = {"question_type", "question",  "responsea",
                                         "responseb",     "responsec", "responsed",
                                         "responsee",     "qanswer",   "explanation"};
    static const int columns[] = {Type, Question, Ra, Rb, Rc, Rd, Re, Answer, Explanation};
    char digits[16], next[16];
    while (sqlite3_step(s) == SQLITE_ROW) {
        const Row row{s};
        const std::string_view index(digits, size_t(std::snprintf(digits, sizeof digits, "%d", n)));
        const std::string_view number(next, size_t(std::snprintf(next, sizeof next, "%d", n + 1)));
        put(questions, "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n'xxxxxxxxxxxx Question ", number,
            "\r\n\r\n");
        for (int i = 0; i < 9; ++i) {
            put(questions, arrays[i], "(", index, ") = \"");
            appendEscaped(questions, row.text(columns[i]));
            put(questions, "\"\r\n");
        }
        put(questions, "\r\n\r\n");
        ++n;
    }
    sqlite3_finalize(s);

    const std::string count = std::to_string(n);
    std::string page = "\xEF\xBB\xBF<%@ Language=VBScript CODEPAGE=65001%>\r\n<%\r\n"
                       "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n'xxxxxxxxxxxxxx "
                       "Declarations\r\n\r\n";
    for (const char* array : {"question", "responsea", "responseb", "responsec", "responsed",
                              "responsee", "question_type", "qanswer", "explanation"})
        page += std::string("dim ") + array + "(" + count + ")\r\n";
    page += "dim instructions, body, title, id, header, footer, pfile, ccount, expire, "
            "ncount\r\ndim db, rs\r\ndim correct, wrong\r\ndim rnumber\r\ndim email, email_to, "
            "email_server\r\ndim answer(100)\r\n\r\n\r\n'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n"
            "'xxxxxxxxxx operationalize your global variables\r\nrnumber = " +
            count + "\r\nid = \"" + head.id + "\"\r\ninstructions = \"" + head.instructions +
            "\"\r\ntitle = \"" + head.title + "\"\r\npfile = \"" + head.pfile +
            "\"\r\nbody = \"<body bgcolor=\"\"white\"\">\"\r\nemail = \"" + head.email +
            "\"\r\nemail_to = \"" + head.emailTo + "\"\r\nemail_server = \"" + head.emailServer +
            "\"\r\npassword = \"" + head.password + "\"\r\n";
    page += questions;

    sqlite3_stmt* script = prepare(db, "SELECT program FROM script ORDER BY rowid LIMIT 1");
    if (sqlite3_step(script) != SQLITE_ROW)
        throw std::runtime_error("no engine");
    page += Row{script}.text(0);
    page += "\r\n";
    sqlite3_finalize(script);
    return page;
}

} // namespace examora::bench
