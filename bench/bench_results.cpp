// Times importing a server exam's results file of 10,000 students and 100 questions into a
// bank and working out every figure from the stored results, against a baseline in plain C++:
// the same file parsed by hand, the same rows inserted in one transaction through the bare
// SQLite C API (NOMUTEX, the program's cache size and secure_delete), and the same figures
// computed in one pass over the parsed rows. Prints the ratio.
//
//   bench_results [--questions=STUDENTS] [--folder=DIR] [--iterations=N] [benchmark flags]
#include "bench_runs.h"
#include "core/exams/exam_question.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/results_import.h"
#include "core/stats/stored_statistics.h"
#include "core/store/database.h"
#include "core/store/datafile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace examora;

namespace
{

constexpr int kQuestions = 100;
// This same text goes into the stored exam, into each generated row and into the call of
// storedExamStatistics, so the three have to agree on it.
const QString kExamId = QStringLiteral("12/23/2026*10:00:00*AM482913");

// The benchmark functions receive just a State, so what they work on travels through this struct,
// reached by g. main fills it before the first run and compares ours with baseline after the last.
struct Bench {
    // Has to be set before path() is called, which reads it. Its destructor deletes the folder
    // together with the banks and the results file.
    std::unique_ptr<QTemporaryDir> folder;
    QString withExam; // a bank holding the exam and no results, copied before every run
    // Both benchmarks write here: freshBank replaces it at the start of an iteration, and
    // checkStored reads what the last iteration left.
    QString target;
    QString results;
    int students = 0;
    ExamRecord exam;
    ExamStatistics ours; // the figures of the last run of each side
    ExamStatistics baseline;
};
Bench* g = nullptr;

QString path(const QString& name)
{
    return QDir(g->folder->path()).filePath(name);
}

// QFile::copy does not overwrite, so the old target has to go first. The result of remove is not
// looked at, because before the very first run there is nothing to remove. Starting from the same
// bank keeps the rows of one iteration out of the next.
void freshBank()
{
    QFile::remove(g->target);
    if (!QFile::copy(g->withExam, g->target))
        qFatal("cannot copy the bank");
}

// A server exam of 100 questions: every tenth True/False, the one after it Multiple Answer
// with four responses (key A and C), the rest Multiple Choice with five.
ExamRecord serverExam()
{
    ExamRecord exam;
    exam.id = kExamId;
    exam.kind = ExamKind::Server;
    exam.made = QDateTime(QDate(2026, 12, 23), QTime(10, 0));
    exam.title = QStringLiteral("Benchmark");
    exam.versions.resize(1);
    for (int i = 0; i < kQuestions; ++i) {
        ExamQuestion q;
        q.bankId = i + 1;
        // In each ten questions i % 10 gives one TF (0), one MA (1) and eight MC (2 to 9), so the
        // exam has 10, 10 and 80 of them.
        q.type = i % 10 == 0   ? QStringLiteral("TF")
                 : i % 10 == 1 ? QStringLiteral("MA")
                               : QStringLiteral("MC");
        q.question = QStringLiteral("Question %1").arg(i + 1);
        const int responses = q.type == QLatin1String("TF")   ? 2
                              : q.type == QLatin1String("MA") ? 4
                                                              : 5;
        for (int r = 0; r < responses; ++r)
            q.responses[size_t(r)] = QStringLiteral("Response %1").arg(QChar(u'A' + r));
        // The key of the other two types walks through the letters: i = 2 gives C, i = 4 gives E
        // and i = 5 gives A. For TF i is a multiple of 10, so i % 2 is 0 and the key is A.
        q.answer = q.type == QLatin1String("MA") ? QStringLiteral("AC")
                                                 : QString(QChar(u'A' + i % responses));
        // Position i of the version and index i of exam.questions are the same question; figures
        // reads the key from the one and the type from the other by the same index.
        exam.versions[0].push_back(placeQuestion(i, q, shownResponses(q)));
        exam.questions.push_back(q);
    }
    return exam;
}

// The file as the Active Server Page writes it: students of varied ability, questions of varied
// difficulty, now and then no answer; UTF-16 after a byte-order mark.
QByteArray resultsFile(const ExamRecord& exam, int students)
{
    // The fixed seed makes repeated runs on one build work on the same file, so their times and
    // figures can be compared.
    std::mt19937_64 draw(20261223);
    std::uniform_real_distribution<double> unit(0, 1);
    QString text;
    for (int s = 0; s < students; ++s) {
        // Spreads ability evenly from -2 up to 2, on the scale the question's difficulty is
        // subtracted from below.
        const double ability = unit(draw) * 4 - 2;
        const int seconds = s;
        // Each student is stamped one second after the one before: s = 3661 gives 01:01:01, and
        // 86400 would move on to the next day. The number right is not known yet, so its field is
        // left empty in front of the number of questions and filled in once the answers are drawn.
        QString row = QStringLiteral("\"2026-12-%1 %2:%3:%4\",\"%5\",\"Student %6\",\"\",\"%7\"")
                          .arg(23 + seconds / 86400)
                          .arg(seconds / 3600 % 24, 2, 10, QChar(u'0'))
                          .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                          .arg(seconds % 60, 2, 10, QChar(u'0'))
                          .arg(kExamId)
                          .arg(s + 1, 5, 10, QChar(u'0'))
                          .arg(kQuestions);
        int right = 0;
        for (int i = 0; i < kQuestions; ++i) {
            const ExamQuestion& q = exam.questions[size_t(i)];
            const QString shown = shownResponses(q);
            const double difficulty = double(i % 7) - 3;
            // A logistic curve: the chance of knowing is one half where ability equals difficulty
            // / 2. With ability 1, question i = 0 (difficulty -3) is known with probability 1 / (1
            // + e^-2.5), about 0.92, and i = 6 (difficulty 3) with about 0.38.
            const bool knows = unit(draw) < 1 / (1 + std::exp(-(ability - difficulty / 2)));
            QString answer;
            if (knows) {
                answer = q.answer;
                // Counted from the same comparison the statistics make, so the score written in
                // the row agrees with its answers.
                ++right;
            } else if (unit(draw) > 0.05) {
                // Draws again until the letter differs from the key, so a wrong answer is never
                // right by chance. A Multiple Answer key has two letters and a draw gives one, so
                // there the first draw stands. About one unknown question in twenty skips this and
                // keeps an empty answer.
                do {
                    answer = shown[qsizetype(draw() % quint64(shown.size()))];
                } while (answer == q.answer);
            }
            row += QStringLiteral(",\"") + answer + QLatin1Char('"');
        }
        // Only the score field matches: an empty answer is followed by another answer, never by
        // "100". A student with 57 right gets "57","100".
        text += row.replace(QStringLiteral("\"\",\"%1\"").arg(kQuestions),
                            QStringLiteral("\"%1\",\"%2\"").arg(right).arg(kQuestions)) +
                QStringLiteral("\r\n");
    }
    // The length is given because the two bytes are not ordinary text. FF FE announces
    // little-endian units, and utf16() below hands over the units in the byte order of the
    // machine, so the two agree on a little-endian one.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// Opens a connection of its own, so it counts what has been committed to the file. The table name
// is put into the SQL text because a table cannot be a bound parameter. Gives -1 when the query
// yields no row, which matches no expected count.
qint64 countOf(const QString& file, const char* table)
{
    auto db = Database::open(file);
    auto count = db->prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    return count.step() ? count.integer(0) : -1;
}

// Called after the loop, on the bank of the last iteration. With 10,000 students it expects 10,000
// results and 1,000,000 answers. An error set here makes TimesReporter drop the run, so no ratio
// is printed from an incomplete import.
void checkStored(benchmark::State& state)
{
    if (countOf(g->target, "EXAM_RESULTS") != g->students ||
        countOf(g->target, "EXAM_ANSWERS") != qint64(g->students) * kQuestions)
        state.SkipWithError("not every result was stored");
}

void BM_ImportAndAnalyse(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshBank();
        auto db = Database::open(g->target);
        state.ResumeTiming();
        const ResultsImportReport report = importResults(*db, g->results);
        if (report.stored != g->students)
            state.SkipWithError("the import left rows out");
        // The figures are read back from the bank through the exam's id, not from anything the
        // import kept in memory, so storing and querying are both part of the measured work.
        g->ours = storedExamStatistics(*db, kExamId);
        benchmark::DoNotOptimize(g->ours.kr20);
    }
    checkStored(state);
}

// ---------------------------------------------------------------------------------------------
// The baseline.

struct Row {
    // The strings own their text. insert binds them without copying, so the rows have to stay
    // unchanged and alive until it returns.
    std::string stamp, id, name;
    int right = 0, asked = 0;
    std::vector<std::string> answers;
};

// Takes a whole code point; parse joins surrogate pairs before calling. The lead byte carries the
// length and the top bits, each following byte six more: U+00E9 becomes C3 A9 and U+20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Quoted fields, commas, CR LF; the text as UTF-8.
std::vector<Row> parse(const std::vector<char16_t>& text)
{
    // Relies on the layout resultsFile writes: each field in quotes, at least five fields before
    // the answers, and CR LF after every row, the last one included.
    std::vector<Row> rows;
    size_t i = 1; // after the byte-order mark
    const size_t n = text.size();
    while (i < n) {
        std::vector<std::string> fields;
        for (;;) {
            std::string field;
            if (text[i] == u'"') {
                ++i;
                for (;; ++i) {
                    char16_t c = text[i];
                    if (c == u'"') {
                        // A doubled quote stands for one quote inside the field: "a""b" reads as
                        // a"b. One step is taken here and one by the loop, so both quotes are
                        // passed.
                        if (i + 1 < n && text[i + 1] == u'"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A high surrogate carries the upper ten bits and the unit after it the lower
                    // ten. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment
                    // consumes the second unit.
                    if (c >= 0xD800 && c < 0xDC00)
                        appendUtf8(field,
                                   0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[++i] - 0xDC00));
                    else
                        appendUtf8(field, c);
                }
            }
            fields.push_back(std::move(field));
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            break;
        }
        // After the last row this brings i to n exactly, which ends the outer loop.
        i += 2; // CR LF
        Row row;
        row.stamp = std::move(fields[0]);
        row.id = std::move(fields[1]);
        row.name = std::move(fields[2]);
        row.right = std::stoi(fields[3]);
        row.asked = std::stoi(fields[4]);
        // The first five fields are fixed, the rest are answers in question order. They are moved
        // rather than copied, which leaves fields full of emptied strings that are dropped with
        // it.
        row.answers.assign(std::make_move_iterator(fields.begin() + 5),
                           std::make_move_iterator(fields.end()));
        rows.push_back(std::move(row));
    }
    return rows;
}

void insert(sqlite3* db, const std::vector<Row>& rows)
{
    // One transaction for the whole file; otherwise SQLite would commit each of the roughly one
    // million inserts on its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* result = nullptr;
    sqlite3_stmt* answer = nullptr;
    // The literals take no parameter number, so the five marks are, in order, the exam's id, the
    // name, the time taken, the origin and the score.
    sqlite3_prepare_v2(db,
                       "INSERT INTO EXAM_RESULTS (EXAM_ID, VERSION, STUDENT, NAME, TAKEN, SOURCE, "
                       "ORIGIN, SCORE) VALUES (?, 'A', '', ?, ?, 'server', ?, ?)",
                       -1, &result, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO EXAM_ANSWERS (RESULT_KEY, POSITION, ANSWER) VALUES (?, ?, ?)",
                       -1, &answer, nullptr);
    int line = 0;
    for (const Row& row : rows) {
        const std::string origin = "results.csv, line " + std::to_string(++line);
        // SQLITE_STATIC tells SQLite not to copy the text. That holds because the rows outlive the
        // statement's use and origin lives until the end of this turn, after the step that reads
        // it.
        sqlite3_bind_text(result, 1, row.id.data(), int(row.id.size()), SQLITE_STATIC);
        sqlite3_bind_text(result, 2, row.name.data(), int(row.name.size()), SQLITE_STATIC);
        sqlite3_bind_text(result, 3, row.stamp.data(), int(row.stamp.size()), SQLITE_STATIC);
        sqlite3_bind_text(result, 4, origin.data(), int(origin.size()), SQLITE_STATIC);
        sqlite3_bind_double(result, 5, row.right);
        sqlite3_step(result);
        sqlite3_reset(result);
        // Has to be read before the answers go in, since inserting into another rowid table would
        // replace the value. It links the answers to their result.
        const sqlite3_int64 key = sqlite3_last_insert_rowid(db);
        for (size_t p = 0; p < row.answers.size(); ++p) {
            sqlite3_bind_int64(answer, 1, key);
            sqlite3_bind_int(answer, 2, int(p) + 1);
            // An omitted answer has length 0 but a non-null pointer, so it is stored as empty text
            // and not as NULL.
            sqlite3_bind_text(answer, 3, row.answers[p].data(), int(row.answers[p].size()),
                              SQLITE_STATIC);
            sqlite3_step(answer);
            sqlite3_reset(answer);
        }
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so both
    // are released here.
    sqlite3_finalize(result);
    sqlite3_finalize(answer);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The figures in one pass over the rows (and a sort of the totals for the upper and lower
// groups): the same definitions as the program's.
ExamStatistics figures(const std::vector<Row>& rows)
{
    const int k = kQuestions;
    std::vector<std::string> key(static_cast<size_t>(k));
    std::vector<bool> multiple(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        key[size_t(i)] = g->exam.versions[0][size_t(i)].answer.toStdString();
        multiple[size_t(i)] = g->exam.questions[size_t(i)].type == QLatin1String("MA");
    }
    const size_t n = rows.size();
    // One flat table, student by student: the mark of student r on question i is at r * k + i.
    // Totals alone would not do, as the second pass needs the individual marks.
    std::vector<unsigned char> scored(n * size_t(k));
    std::vector<int> totals(n);
    std::vector<std::array<int, 6>> picked(static_cast<size_t>(k)); // A ... E, none
    for (size_t r = 0; r < n; ++r) {
        int total = 0;
        for (int i = 0; i < k; ++i) {
            const std::string& a = rows[r].answers[size_t(i)];
            // An empty answer never counts as right, except on a Multiple Answer question whose
            // key is empty too.
            const bool right = a == key[size_t(i)] && (multiple[size_t(i)] || !a.empty());
            scored[r * size_t(k) + size_t(i)] = right;
            total += right;
            if (a.empty())
                ++picked[size_t(i)][5];
            // An answer AC adds one to A and one to C, so the shares of a Multiple Answer question
            // can add up to more than 1. The letters have to be A to E to stay within the array.
            for (const char c : a)
                ++picked[size_t(i)][size_t(c - 'A')];
        }
        totals[r] = total;
    }
    ExamStatistics stats;
    stats.students = int(n);
    stats.questions = k;
    double sum = 0, squares = 0;
    for (const int t : totals) {
        sum += t;
        squares += double(t) * t;
    }
    // This is n squared times the variance, kept undivided so both forms can be taken from it.
    // Totals 1, 2, 3 give 3 * 14 - 36 = 6; the deviation is sqrt(6 / 3 / 2) = 1, while the
    // variance for KR-20 is 6 / 9. At least two students are needed for n - 1.
    const double spread = double(n) * squares - sum * sum;
    stats.mean = sum / double(n);
    stats.deviation = std::sqrt(spread / double(n) / double(n - 1));
    std::vector<size_t> ranked(n);
    std::iota(ranked.begin(), ranked.end(), size_t(0));
    // Equal totals keep the order of the file, so who falls into the upper or lower group at a tie
    // is settled and does not vary between runs.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](size_t a, size_t b) { return totals[a] > totals[b]; });
    // 27% of the students, rounded to the nearest whole: 10,000 give 2,700 and 5 give 1. The lower
    // group is the same number taken from the end of the ranking.
    const size_t group = size_t(std::floor(0.27 * double(n) + 0.5));
    double pq = 0;
    for (int i = 0; i < k; ++i) {
        ItemStatistics item;
        double sx = 0, sy = 0, syy = 0, sxy = 0;
        for (size_t r = 0; r < n; ++r) {
            const double x = scored[r * size_t(k) + size_t(i)];
            // The item's own point is taken out of the total, otherwise each question would
            // correlate partly with itself.
            const double y = totals[r] - x;
            sx += x;
            sy += y;
            syy += y * y;
            sxy += x * y;
        }
        const double p = sx / double(n);
        pq += p * (1 - p);
        item.answers = int(n);
        item.difficulty = p;
        // x is 0 or 1, so the sum of its squares equals sx and needs no variable of its own.
        const double vx = double(n) * sx - sx * sx, vy = double(n) * syy - sy * sy;
        // When everyone or no one got the question right, vx is 0 and the correlation is
        // undefined; the figure is then left unset.
        if (vx > 0 && vy > 0)
            item.discrimination = (double(n) * sxy - sx * sy) / std::sqrt(vx * vy);
        int up = 0, low = 0;
        for (size_t r = 0; r < group; ++r) {
            up += scored[ranked[r] * size_t(k) + size_t(i)];
            low += scored[ranked[n - 1 - r] * size_t(k) + size_t(i)];
        }
        item.upperLower = double(up - low) / double(group);
        for (int c = 0; c < 5; ++c)
            item.shares[size_t(c)] = picked[size_t(i)][size_t(c)] / double(n);
        item.omitted = picked[size_t(i)][5] / double(n);
        stats.items.push_back(item);
    }
    // Divided by n twice, not by n - 1, because p * (1 - p) above is a variance over n as well and
    // KR-20 divides the one by the other.
    const double variance = spread / double(n) / double(n);
    stats.kr20 = double(k) / double(k - 1) * (1 - pq / variance);
    // A deviation of 10 with a KR-20 of 0.91 gives 10 * sqrt(0.09) = 3.
    stats.sem = *stats.deviation * std::sqrt(1 - *stats.kr20);
    return stats;
}

void BM_Baseline(benchmark::State& state)
{
    const std::string file = QFile::encodeName(g->results).toStdString();
    const std::string target = QFile::encodeName(g->target).toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        freshBank();
        sqlite3* db = nullptr;
        sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // These settings last for one connection, so they are set again each time. The negative
        // cache size counts KiB, which makes it 64 MiB.
        sqlite3_exec(
            db, "PRAGMA foreign_keys = ON; PRAGMA secure_delete = FAST; PRAGMA cache_size = -65536",
            nullptr, nullptr, nullptr);
        state.ResumeTiming();
        std::FILE* in = std::fopen(file.c_str(), "rb");
        std::fseek(in, 0, SEEK_END);
        // The file's size in bytes halved is the number of UTF-16 units, with the byte-order mark
        // as the first, which parse skips.
        std::vector<char16_t> text(size_t(std::ftell(in)) / 2);
        std::fseek(in, 0, SEEK_SET);
        if (std::fread(text.data(), 2, text.size(), in) != text.size())
            state.SkipWithError("cannot read the file");
        std::fclose(in);
        const std::vector<Row> rows = parse(text);
        insert(db, rows);
        g->baseline = figures(rows);
        benchmark::DoNotOptimize(g->baseline.kr20);
        // The connection is closed with the clock stopped, and before freshBank replaces the file.
        // The clock has to run again by the end of the body, because the next turn begins by
        // pausing it.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    checkStored(state);
}

// Two absent figures agree, one absent and one present do not. The tolerance absorbs rounding from
// sums formed in a different order.
bool near(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
}

// Whether both sides worked out the same figures.
bool sameFigures(const ExamStatistics& a, const ExamStatistics& b)
{
    if (a.students != b.students || a.items.size() != b.items.size() || !near(a.mean, b.mean) ||
        !near(a.deviation, b.deviation) || !near(a.kr20, b.kr20) || !near(a.sem, b.sem))
        return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const ItemStatistics &x = a.items[i], &y = b.items[i];
        if (!near(x.difficulty, y.difficulty) || !near(x.discrimination, y.discrimination) ||
            !near(x.upperLower, y.upperLower) || !near(x.omitted, y.omitted))
            return false;
        // A share missing in a is passed over, so the arguments are not interchangeable: the
        // program's figures come first. The baseline fills in all five, with 0 for C to E of a
        // True/False question.
        for (size_t c = 0; c < 5; ++c)
            if (x.shares[c] && !near(x.shares[c], y.shares[c]))
                return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Takes its own flags out of argv, which has to happen before readRunOptions, as that rejects
    // what it does not know.
    benchmark::Initialize(&argc, argv);
    const std::optional<bench::RunOptions> options =
        bench::readRunOptions(argc, argv, {10000, QDir::currentPath(), 5});
    if (!options)
        return 2;
    Bench bench;
    g = &bench;
    bench.folder =
        std::make_unique<QTemporaryDir>(QDir(options->folder).filePath("bench-results-XXXXXX"));
    if (!bench.folder->isValid())
        qFatal("cannot make a folder under %s", qPrintable(options->folder));
    bench.students = options->questions;
    bench.withExam = path("exam.mdb");
    bench.target = path("data.mdb");
    bench.results = path("exam.asp.results.csv");
    bench.exam = serverExam();
    createDataFile(bench.withExam, QStringLiteral("' engine\r\n"), false);
    {
        // The block closes the connection before freshBank starts copying the file.
        auto db = Database::open(bench.withExam);
        ExamRecordRepository(*db).add(bench.exam);
    }
    {
        // Leaving the block closes the file, so its contents are written out before its size is
        // printed and the benchmarks read it.
        QFile file(bench.results);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(resultsFile(bench.exam, bench.students)) < 0)
            qFatal("cannot write the results file");
    }
    std::printf("%d students, %d questions: results file %.1f MB\n", bench.students, kQuestions,
                double(QFileInfo(bench.results).size()) / 1e6);
    std::fflush(stdout);

    for (auto [name, fn] : {std::pair{"BM_ImportAndAnalyse", &BM_ImportAndAnalyse},
                            std::pair{"BM_Baseline", &BM_Baseline}})
        benchmark::RegisterBenchmark(name, fn)
            ->Iterations(options->iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Different figures end the program before the ratio is printed, as the two sides would not
    // have done the same work.
    if (!sameFigures(bench.ours, bench.baseline)) {
        std::printf("\nThe program and the baseline worked out different figures.\n");
        return 1;
    }
    std::printf("\nBoth worked out the same figures (mean %.4f, KR-20 %.4f).\n", *bench.ours.mean,
                *bench.ours.kr20);
    std::printf("Goal: importing and analysing takes at most twice as long as the baseline (ratio "
                "at most 2.0).\n");
    bench::printRatio(reporter, "Results", "BM_ImportAndAnalyse", "import and statistics",
                      "BM_Baseline", "parse, insert and compute in C++");
    return 0;
}
