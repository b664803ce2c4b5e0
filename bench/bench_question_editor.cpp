// Opens the question editor on a category of 30,000 questions, steps to the last question
// (cmdLast) and back one (cmdPrevious), and compares each step with its own statements: the
// same SQL the editor runs for it, on a connection opened as the program opens its own, through
// the bare sqlite3 C API; once alone, and once with the row read shown in the same window's
// controls, each filled once (what a move cannot do without). Prints time and memory with the
// ratios against both.
//
//   bench_question_editor [--questions=N] [--runs=N] [--folder=DIR]
//
// The statements of each step:
//   open      the category's row ids in MODIFIED order, then the first question's row
//   Last      the shown question written back (every column, MODIFIED the moment), then the
//             last question's row
//   Previous  the same write-back, then the row before
// Every measurement runs in a fresh process of its own on a fresh copy of the bank, the editor
// and its baselines taking turns, so the peak resident size it reports (getrusage ru_maxrss,
// growth during the measured step) is not hidden under an earlier peak and every run finds the
// same bank; the heap still held afterwards comes from mallinfo2.
#include "bank_generator.h"
#include "core/store/database.h"
#include "core/store/question_columns.h"
#include "core/store/question_rules.h"
#include "core/store/value.h"
#include "platform/platform.h"
#include "quiet_platform.h"
#include "widgets/spell_text.h"
#include "windows/questions/frmQuestion.h"
#include "windows/questions/question_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

using namespace examora;

namespace
{

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long heapKb()
{
    return long(mallinfo2().uordblks / 1024);
}

// One measured step: its time, the growth of the peak resident size while it ran and the heap
// it left allocated.
struct Sample {
    double ms = 0;
    long peakKb = 0;
    long heldKb = 0;
};

template <typename Step> Sample measure(Step&& step)
{
    const long peak0 = peakKb();
    const long heap0 = heapKb();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), peakKb() - peak0,
            heapKb() - heap0};
}

void print(const Sample& s)
{
    std::printf("%.3f %ld %ld\n", s.ms, s.peakKb, s.heldKb);
}

constexpr int kSteps = 3;
const char* const kStepNames[kSteps] = {"open", "Last", "Previous"};

int runEditor(int argc, char* argv[], const QString& bank, int questions)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Counter names the bank's only category.
    quiet::QuietPlatform quiet(QFileInfo(bank).absolutePath());
    quiet.settings.values = {{"Counter", "1"}, {"Category", "Unit 001"}};
    auto store = Database::open(bank);
    // The window itself is built first: what is measured is what the category costs.
    FrmQuestion editor(quiet.platform, *store);
    editor.show();
    QApplication::processEvents();
    const auto click = [&](const char* button) {
        editor.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    };
    const Sample open = measure([&] { editor.Form_Load(); });
    const Sample last = measure([&] { click("cmdLast"); });
    if (editor.row_number() != questions || editor.row_count() != questions)
        qFatal("the editor stands on %d of %d", editor.row_number(), editor.row_count());
    const Sample previous = measure([&] { click("cmdPrevious"); });
    if (editor.row_number() != questions - 1)
        qFatal("the editor stands on %d", editor.row_number());
    for (const Sample& s : {open, last, previous})
        print(s);
    return 0;
}

// The editor's statements on the bare C API, and (with `show`) the rows read shown in an editor
// window's controls, each filled once; the write-back reads them once.
class Statements
{
public:
    Statements(const QString& bank, FrmQuestion* window) : window_(window)
    {
        // As the program opens its connections.
        if (sqlite3_open_v2(QFile::encodeName(bank).constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            qFatal("cannot open the bank");
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
        for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA secure_delete = FAST",
                                   "PRAGMA cache_size = -65536"})
            sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
        const QString columns = columnList(questionColumns());
        ids_ = "SELECT rowid FROM QUESTIONS WHERE CAT_KEY = ? ORDER BY MODIFIED, rowid";
        find_ = ("SELECT rowid, " + columns + " FROM QUESTIONS WHERE rowid = ?").toStdString();
        QString set;
        for (const QuestionColumn& c : questionColumns())
            set += (set.isEmpty() ? QString() : QStringLiteral(", ")) +
                   QString::fromLatin1(c.name) + QStringLiteral(" = ?");
        update_ = ("UPDATE QUESTIONS SET " + set + " WHERE rowid = ?").toStdString();
        if (window_)
            for (const QuestionField& field : kQuestionFields)
                controls_.push_back(
                    window_->findChild<QWidget*>(QString::fromLatin1(field.control)));
    }
    ~Statements()
    {
        for (auto& [sql, stmt] : cache_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void open()
    {
        sqlite3_stmt* ids = prepare(ids_);
        sqlite3_bind_int(ids, 1, 1);
        while (sqlite3_step(ids) == SQLITE_ROW)
            rows_.push_back(sqlite3_column_int64(ids, 0));
        sqlite3_reset(ids);
        show(0);
    }
    void move(int position)
    {
        writeBack();
        show(position);
    }
    int count() const { return int(rows_.size()); }

private:
    sqlite3_stmt* prepare(const std::string& sql)
    {
        sqlite3_stmt*& stmt = cache_[sql];
        if (!stmt && sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                        nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db_));
        return stmt;
    }

    // Reads the row at `position` (0-based) and keeps its values; shows them where there is a
    // window.
    void show(int position)
    {
        sqlite3_stmt* find = prepare(find_);
        sqlite3_bind_int64(find, 1, rows_[size_t(position)]);
        if (sqlite3_step(find) != SQLITE_ROW)
            qFatal("no row at %d", position);
        const int columns = sqlite3_column_count(find);
        values_.clear();
        for (int c = 1; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(find, c));
            values_.push_back(text ? QString::fromUtf8(text, sqlite3_column_bytes(find, c))
                                   : QString());
        }
        sqlite3_reset(find);
        shown_ = position;
        if (!window_)
            return;
        // The fields' columns in the table's order: the texts, then the ticks, the mark and the
        // type buttons.
        static constexpr int kColumnOf[] = {0,  2,  3,  4,  5,  6,  7,  10,
                                            11, 12, 13, 14, 15, 16, 17, 18};
        for (size_t i = 0; i < controls_.size(); ++i) {
            const QString& value = values_[size_t(kColumnOf[i])];
            if (auto* box = qobject_cast<SpellText*>(controls_[i]))
                box->setText(value);
            else if (auto* button = qobject_cast<QAbstractButton*>(controls_[i]))
                button->setChecked(value == QLatin1String("1"));
        }
    }

    void writeBack()
    {
        static constexpr int kColumnOf[] = {0,  2,  3,  4,  5,  6,  7,  10,
                                            11, 12, 13, 14, 15, 16, 17, 18};
        if (window_) {
            for (size_t i = 0; i < controls_.size(); ++i) {
                QString& value = values_[size_t(kColumnOf[i])];
                if (auto* box = qobject_cast<SpellText*>(controls_[i]))
                    value = trimBlanks(withoutLineBreaks(box->text()));
                else if (auto* button = qobject_cast<QAbstractButton*>(controls_[i]))
                    value = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            }
        }
        QString answer;
        for (int r = 0; r < 5; ++r)
            if (values_[size_t(10 + r)] == QLatin1String("1"))
                answer += QChar(u'A' + r);
        values_[1] = answer;
        values_[19] =
            QDateTime::currentDateTime().toString(QString::fromLatin1(kStoredDateTimeFormat));
        sqlite3_stmt* update = prepare(update_);
        for (int c = 0; c < int(values_.size()); ++c) {
            const QuestionColumn& column = questionColumns()[size_t(c)];
            if (column.type == ColumnType::Integer || column.type == ColumnType::Boolean ||
                column.type == ColumnType::Long) {
                sqlite3_bind_int64(update, c + 1, values_[size_t(c)].toLongLong());
            } else {
                const QByteArray utf8 = values_[size_t(c)].toUtf8();
                sqlite3_bind_text(update, c + 1, utf8.constData(), int(utf8.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        sqlite3_bind_int64(update, int(values_.size()) + 1, rows_[size_t(shown_)]);
        if (sqlite3_step(update) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(db_));
        sqlite3_reset(update);
    }

    sqlite3* db_ = nullptr;
    FrmQuestion* window_;
    std::vector<QWidget*> controls_;
    std::string ids_, find_, update_;
    std::map<std::string, sqlite3_stmt*> cache_;
    std::vector<qint64> rows_;
    std::vector<QString> values_; // the shown row's columns, in the table's order
    int shown_ = -1;
};

int runStatements(int argc, char* argv[], const QString& bank, int questions, bool show)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quiet::QuietPlatform quiet(QFileInfo(bank).absolutePath());
    // The same window as the editor's, built and shown first, its controls filled by hand.
    std::unique_ptr<FrmQuestion> window;
    std::unique_ptr<Database> store;
    if (show) {
        store = Database::open(bank);
        window = std::make_unique<FrmQuestion>(quiet.platform, *store);
        window->show();
        QApplication::processEvents();
    }
    Statements statements(bank, window.get());
    const Sample open = measure([&] { statements.open(); });
    const Sample last = measure([&] { statements.move(statements.count() - 1); });
    const Sample previous = measure([&] { statements.move(statements.count() - 2); });
    if (statements.count() != questions)
        qFatal("the statements read %d rows", statements.count());
    for (const Sample& s : {open, last, previous})
        print(s);
    return 0;
}

QString option(int argc, char* argv[], const char* name, const QString& fallback)
{
    const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(prefix))
            return a.mid(prefix.size());
    }
    return fallback;
}

std::vector<Sample> runChild(const QString& kind, const QString& source, const QString& bank,
                             int questions)
{
    // Every run starts from the same bank: the write-backs change MODIFIED.
    QFile::remove(bank);
    if (!QFile::copy(source, bank))
        qFatal("cannot copy the bank");
    const QString command = QStringLiteral("'%1' --child=%2 --bank='%3' --questions=%4 2>/dev/null")
                                .arg(QFile::symLinkTarget("/proc/self/exe"), kind, bank)
                                .arg(questions);
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
    std::vector<Sample> steps(kSteps);
    for (Sample& s : steps)
        if (!pipe || std::fscanf(pipe, "%lf %ld %ld", &s.ms, &s.peakKb, &s.heldKb) != 3)
            qFatal("the %s measurement failed", qPrintable(kind));
    if (pclose(pipe) != 0)
        qFatal("the %s measurement failed", qPrintable(kind));
    return steps;
}

Sample median(const std::vector<Sample>& v)
{
    const auto mid = [&](auto field) {
        std::vector<double> x;
        for (const Sample& s : v)
            x.push_back(double(s.*field));
        std::sort(x.begin(), x.end());
        return x[x.size() / 2];
    };
    return {mid(&Sample::ms), long(mid(&Sample::peakKb)), long(mid(&Sample::heldKb))};
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int questions = option(argc, argv, "questions", "30000").toInt();
    const QString child = option(argc, argv, "child", QString());
    const QString childBank = option(argc, argv, "bank", {});
    if (child == "editor")
        return runEditor(argc, argv, childBank, questions);
    if (child == "shown" || child == "sql")
        return runStatements(argc, argv, childBank, questions, child == "shown");

    const int runs = option(argc, argv, "runs", "5").toInt();
    QTemporaryDir work(QDir(option(argc, argv, "folder", QDir::currentPath()))
                           .filePath("bench-question-editor-XXXXXX"));
    const QString source = work.filePath("source.mdb");
    const QString bank = work.filePath("data.mdb");
    bench::BankShape shape;
    shape.categories = 1;
    shape.questions = questions;
    bench::writeQuestionBank(source, shape);
    std::printf("bank: %d questions in one category, %.1f MB\n", questions,
                QFile(source).size() / 1e6);

    const char* const kinds[] = {"editor", "shown", "sql"};
    std::map<QString, std::vector<std::vector<Sample>>> samples; // kind, step, run
    for (const char* kind : kinds)
        samples[kind].resize(kSteps);
    for (int i = 0; i < runs; ++i)
        for (const char* kind : kinds) {
            const std::vector<Sample> steps = runChild(kind, source, bank, questions);
            for (int s = 0; s < kSteps; ++s)
                samples[kind][size_t(s)].push_back(steps[size_t(s)]);
        }

    std::printf("median of %d runs, each in a fresh process          time   peak RSS growth   "
                "heap held\n",
                runs);
    for (int s = 0; s < kSteps; ++s) {
        const Sample editor = median(samples["editor"][size_t(s)]);
        const Sample shown = median(samples["shown"][size_t(s)]);
        const Sample sql = median(samples["sql"][size_t(s)]);
        const auto line = [](const QString& what, const Sample& m) {
            std::printf("%-50s %8.2f ms %10ld KB %10ld KB\n", qPrintable(what), m.ms, m.peakKb,
                        m.heldKb);
        };
        const QString step = QString::fromLatin1(kStepNames[s]);
        line(QStringLiteral("editor: %1").arg(step), editor);
        line(QStringLiteral("its statements, the row shown once: %1").arg(step), shown);
        line(QStringLiteral("its statements alone: %1").arg(step), sql);
        std::printf("%s: ratio %.2f against its statements with the row shown once (goal: at "
                    "most 2), %.2f against its statements alone\n\n",
                    kStepNames[s], ratio(editor.ms, shown.ms), ratio(editor.ms, sql.ms));
    }
    return 0;
}
