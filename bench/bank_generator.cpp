/*
 * Fills a new data file with made-up categories and questions, all drawn from one seeded random
 * engine. writeQuestionBank creates and opens the file, then inserts the categories before the
 * questions, since each question picks a category key. A single TextMaker is handed through these
 * steps and its engine moves on with every draw, so adding, dropping or reordering a draw changes
 * all the rows after it. The rows and the search index, when one is asked for, are written inside
 * one transaction.
 */
#include "bank_generator.h"

#include "core/search/search_index.h"
#include "core/store/database.h"
#include "core/store/datafile.h"

#include <QDateTime>
#include <QStringList>
#include <random>

namespace examora::bench
{

namespace
{

// The Find benchmark searches for words from this list, such as "enzyme", and for "zebra", which
// must stay out of it to match nothing.
const char* const kWords[] = {
    "the",       "of",          "which",      "following", "is",        "a",          "an",
    "process",   "cell",        "energy",     "system",    "function",  "value",      "law",
    "equation",  "reaction",    "structure",  "theory",    "force",     "market",     "price",
    "demand",    "supply",      "government", "century",   "war",       "treaty",     "river",
    "climate",   "protein",     "enzyme",     "molecule",  "atom",      "electron",   "current",
    "voltage",   "resistance",  "network",    "protocol",  "algorithm", "variable",   "loop",
    "compiler",  "memory",      "patient",    "diagnosis", "treatment", "symptom",    "dose",
    "contract",  "liability",   "court",      "statute",   "evidence",  "witness",    "poem",
    "novel",     "author",      "character",  "metaphor",  "rhythm",    "chord",      "scale",
    "painting",  "sculpture",   "angle",      "triangle",  "circle",    "integral",   "matrix",
    "vector",    "probability", "sample",     "mean",      "deviation", "hypothesis", "best",
    "describes", "explains",    "causes",     "increases", "reduces",   "measures",   "defines",
    "correct",   "primary",     "most",       "likely",    "when",      "during",     "after",
    "before",    "between",     "within",     "under",     "normal",    "standard",   "conditions"};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

class TextMaker
{
public:
    explicit TextMaker(std::uint64_t seed) : engine_(seed) {}

    int between(int low, int high)
    {
        // Both bounds can come up, and `low` must not exceed `high`.
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }

    // Words up to about `length` characters, as a sentence.
    QString sentence(int length, const char* end = "")
    {
        QString text;
        // The loop adds whole words, so a text one character short of `length` can still gain a
        // space and an 11-letter word; with the end mark that is `length` + 12, within the
        // reserve.
        text.reserve(length + 16);
        while (text.size() < length) {
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += QLatin1String(kWords[between(0, kWordCount - 1)]);
        }
        // `length` must be at least 1: with 0 the loop adds no word and there is no first
        // character to raise.
        text[0] = text[0].toUpper();
        return text + QLatin1String(end);
    }

    // Handed out by reference so that draws made outside this class advance the same sequence; a
    // copy would repeat numbers.
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

// Joins the letters of the set flags in order: flags 0 and 2 give "AC".
QString answerLetters(const bool correct[5])
{
    QString letters;
    for (int i = 0; i < 5; ++i)
        if (correct[i])
            letters += QChar(u'A' + i);
    return letters;
}

void addCategories(Database& db, TextMaker& make, int count)
{
    for (int i = 1; i <= count; ++i) {
        // The padded number makes each name distinct (7 gives "Unit 007: "), which matters where a
        // category is looked up by name.
        db.execute(QStringLiteral("INSERT INTO CATEGORIES (CATEGORY, TITLE, AUTHOR, COURSE) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("Unit %1: ").arg(i, 3, 10, QLatin1Char('0')) +
                        make.sentence(make.between(8, 40)),
                    make.sentence(make.between(10, 60)),
                    QStringLiteral("Teacher %1").arg(make.between(1, 40)),
                    QStringLiteral("Course %1").arg(make.between(100, 499))});
    }
}

void addQuestion(Database& db, TextMaker& make, int categories, bool marked,
                 double neverWrittenBack, const QDateTime& start)
{
    // Rolls 1 to 3 give TF, 4 to 8 MC and 9 to 10 MA: 30, 50 and 20 percent.
    const int typeRoll = make.between(1, 10);
    const QString type = typeRoll <= 3   ? QStringLiteral("TF")
                         : typeRoll <= 8 ? QStringLiteral("MC")
                                         : QStringLiteral("MA");
    QVariantList responses;
    int offered = 2;
    if (type == "TF") {
        responses << QStringLiteral("True") << QStringLiteral("False");
    } else {
        offered = type == "MC" ? make.between(3, 5) : make.between(4, 5);
        for (int i = 0; i < offered; ++i)
            responses << make.sentence(make.between(3, 120), ".");
    }
    // Pads to five responses, because the INSERT below has a fixed place for each.
    while (responses.size() < 5)
        responses << QString();

    bool correct[5] = {false, false, false, false, false};
    if (type == "MA") {
        for (int i = 0; i < offered; ++i)
            correct[i] = make.chance(0.45);
        // The separate flags may all have come out false, so one offered response is set
        // regardless.
        correct[make.between(0, offered - 1)] = true;
    } else {
        correct[make.between(0, offered - 1)] = true;
    }

    QVariantList values;
    values << make.sentence(make.between(40, 400), "?") << answerLetters(correct);
    // Appends the five responses as separate values, not as one nested list; the order of `values`
    // must follow the column list of the INSERT.
    values << responses;
    values << (make.chance(0.3) ? QString() : make.sentence(make.between(40, 400), "."));
    // Relies on the category keys running from 1 to `categories` without gaps, and on at least one
    // category.
    values << make.between(1, categories) << type;
    for (bool c : correct)
        values << (c ? 1 : 0);
    values << (marked ? 1 : 0) << (type == "TF") << (type == "MC") << (type == "MA");
    if (make.chance(neverWrittenBack))
        values << QVariant();
    else
        values << start.addMSecs(qint64(make.between(0, 730 * 24 * 3600)) * 1000 +
                                 make.between(0, 999));
    db.execute(QStringLiteral("INSERT INTO QUESTIONS (QUESTION, ANSWER, RESPONSEA, RESPONSEB, "
                              "RESPONSEC, RESPONSED, RESPONSEE, EXPLANATION, CAT_KEY, "
                              "QUESTION_TYPE, CHECK_A, CHECK_B, CHECK_C, CHECK_D, CHECK_E, "
                              "INCLUDE, opttfalse, optmchoice, optmanswer, MODIFIED) VALUES (?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               values);
}

} // namespace

void writeQuestionBank(const QString& path, const BankShape& shape, const QString& engineText)
{
    createDataFile(path, engineText, false);
    auto db = Database::open(path);
    TextMaker make(shape.seed);
    Database::Transaction tx(*db);
    // The rows go in without the search index, which is then built over them at once: the same
    // file as rows written through its triggers, made in a fraction of the time.
    dropSearchIndex(*db);
    addCategories(*db, make, shape.categories);
    // Selection sampling: exactly the asked share is marked, spread over the whole bank.
    qint64 toMark = qint64(shape.questions * shape.markedFraction);
    const QDateTime start(QDate(2024, 9, 1), QTime(8, 0));
    for (int i = 0; i < shape.questions; ++i) {
        // Marks this question with probability toMark / left. With 100,000 questions and 0.1, the
        // first is marked if a draw from 0 to 99,999 falls below 10,000. Once toMark is 0 nothing
        // more is marked, and once it equals `left` every remaining question is, so the count
        // comes out exact.
        const qint64 left = shape.questions - i;
        const bool marked =
            std::uniform_int_distribution<qint64>(0, left - 1)(make.engine()) < toMark;
        if (marked)
            --toMark;
        addQuestion(*db, make, shape.categories, marked, shape.neverWrittenBackFraction, start);
    }
    if (shape.searchIndex)
        buildSearchIndex(*db);
    tx.commit();
    db->close();
}

} // namespace examora::bench
