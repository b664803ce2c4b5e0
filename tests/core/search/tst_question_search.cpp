// What Find returns for what a teacher types, on a small bank: accents, letter case, the start
// of words, several words, words that only a response or the explanation holds, the filters,
// the characters of FTS5's query language typed as plain text, and nothing typed at all.
#include "bank.h"
#include "core/error.h"
#include "core/search/found_model.h"
#include "core/search/question_search.h"
#include "core/search/search_words.h"
#include "core/store/database.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace examora;
using namespace examora::test;

// Lets a QVariant hold the optional, which addColumn and QFETCH need to carry the two filter
// columns. It has to stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace
{

// Starts from questionRow, with "A" as the answer, and overwrites the responses, the explanation
// and INCLUDE, so a search meets no words but those a test put there or questionRow's own
// true/false responses.
QVariantMap row(const QString& text, const QString& type, bool marked,
                const QStringList& responses = {}, const QString& explanation = {})
{
    QVariantMap r = questionRow(text, type, QStringLiteral("A"));
    // A "TF" row keeps RESPONSEA and RESPONSEB as questionRow set them. The other responses come
    // from the list, and value(i) gives an empty string past its end: two responses given leave
    // RESPONSEC to RESPONSEE empty.
    for (int i = 0; i < 5; ++i)
        if (type != "TF" || i >= 2)
            r[QStringLiteral("RESPONSE") + QChar(u'A' + i)] = responses.value(i);
    r["EXPLANATION"] = explanation;
    r["INCLUDE"] = marked ? 1 : 0;
    return r;
}

} // namespace

// The slots share one bank and only read from it. A slot that added a question here could change
// what the others find, so the test that needs many questions opens a bank of its own.
class TestQuestionSearch : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    // Declared after dir_ so that it is destroyed first: the database is closed before its folder
    // is removed.
    std::unique_ptr<Database> db_;

private slots:
    // Runs once, before the other slots. The order of the five questions matters, since the
    // expected lists name them in the order they were added. Each begins with a different word, by
    // which finds() tells them apart.
    void initTestCase()
    {
        makeDataFile(dir_.path());
        db_ = openBank(dir_.path());
        const int biology = addCategory(*db_, QStringLiteral("Biology"));
        const int french = addCategory(*db_, QStringLiteral("Français"));
        addQuestion(*db_, biology,
                    row("Where does photosynthesis take place?", "MC", true,
                        {"In the chloroplast", "In the nucleus"},
                        "Light is caught by chlorophyll."));
        addQuestion(*db_, biology,
                    row("Which organelle makes the energy of the cell?", "MC", false,
                        {"The mitochondrion", "The ribosome"}, "Think of the Krebs cycle."));
        // Shares "cell" with the question before it, but is "TF" and marked where that one is "MC"
        // and unmarked, so either filter alone tells the two apart.
        addQuestion(*db_, biology, row("A virus is a cell.", "TF", true));
        addQuestion(*db_, french,
                    row("Écrivez un RÉSUMÉ du texte.", "MA", false, {"Oui", "Non"}, "Déjà vu."));
        // Holds FTS5's operator words as ordinary text, so typing one of them has a question to
        // find.
        addQuestion(*db_, french,
                    row("In logic, what do AND, NEAR and NOT mean (C++ -style \"quotes\")?", "MC",
                        true, {"Operators", "Nothing"}, "Words: none*"));
    }

    void finds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QStringList>("found"); // the first word of each question found
        // An empty optional means no filter on that column.
        const std::optional<QString> any;
        const auto only = [](const char* s) {
            return std::optional<QString>(QString::fromUtf8(s));
        };

        // Typed plain, stored as "RÉSUMÉ": neither accents nor letter case count.
        QTest::newRow("accents typed, none stored")
            << "resume" << any << false << any << QStringList{"Écrivez"};
        QTest::newRow("accents typed as stored")
            << "résumé" << any << false << any << QStringList{"Écrivez"};
        QTest::newRow("other accents on the letters")
            << "rèsûmë" << any << false << any << QStringList{"Écrivez"};
        QTest::newRow("stored in capitals, typed in small")
            << "ecrivez" << any << false << any << QStringList{"Écrivez"};
        QTest::newRow("typed in capitals")
            << "PHOTOSYNTHESIS" << any << false << any << QStringList{"Where"};
        QTest::newRow("start of a word") << "photo" << any << false << any << QStringList{"Where"};
        // Even one letter counts as the start of a word; here it reaches "Krebs" in an
        // explanation.
        QTest::newRow("one letter") << "k" << any << false << any << QStringList{"Which"};
        QTest::newRow("not the middle of a word")
            << "synthesis" << any << false << any << QStringList{};
        // The words may stand in different columns: "chloroplast" is in a response, "photo" starts
        // a word of the question.
        QTest::newRow("several words, all held")
            << "chloroplast photo" << any << false << any << QStringList{"Where"};
        // Each word is held by some question, but no single question holds both.
        QTest::newRow("several words, one missing")
            << "photo krebs" << any << false << any << QStringList{};
        QTest::newRow("a word twice")
            << "cell cell" << any << false << any << QStringList{"Which", "A"};
        QTest::newRow("a word only in a response")
            << "mitochondrion" << any << false << any << QStringList{"Which"};
        QTest::newRow("a word only in the explanation")
            << "Krebs" << any << false << any << QStringList{"Which"};
        QTest::newRow("a word in no question") << "zebra" << any << false << any << QStringList{};
        QTest::newRow("type filter") << "cell" << only("TF") << false << any << QStringList{"A"};
        QTest::newRow("marked filter") << "cell" << any << true << any << QStringList{"A"};
        // Without the filter "in" also finds the Biology question, through its response "In the
        // chloroplast". The category's name is matched without regard to case, Ç included.
        QTest::newRow("category filter in other letter case")
            << "in" << any << false << only("FRANÇAIS") << QStringList{"In"};
        QTest::newRow("category filter")
            << "in" << any << false << only("français") << QStringList{"In"};
        // Both questions holding "in" are marked and "MC", so here the category decides.
        QTest::newRow("all filters")
            << "in" << only("MC") << true << only("Biology") << QStringList{"Where"};
        QTest::newRow("no category of that name")
            << "cell" << any << false << only("Zoology") << QStringList{};
        QTest::newRow("AND is a word") << "AND" << any << false << any << QStringList{"In"};
        QTest::newRow("NEAR is a word") << "near" << any << false << any << QStringList{"In"};
        // As a negation this would find "Where", which has "photo" and no "cell". As three plain
        // words it finds nothing.
        QTest::newRow("NOT is a word, not a negation")
            << "photo NOT cell" << any << false << any << QStringList{};
        // As a choice this would find both "Where" and "Which".
        QTest::newRow("OR is a word, not a choice")
            << "photo OR krebs" << any << false << any << QStringList{};
        QTest::newRow("NEAR with parentheses")
            << "NEAR(logic quotes)" << any << false << any << QStringList{"In"};
        QTest::newRow("a quoted word") << "\"quotes\"" << any << false << any << QStringList{"In"};
        QTest::newRow("an open quote") << "\"photo" << any << false << any << QStringList{"Where"};
        QTest::newRow("a star") << "photo*" << any << false << any << QStringList{"Where"};
        QTest::newRow("a star alone") << "*" << any << false << any << QStringList{};
        QTest::newRow("a minus before a word")
            << "-photo" << any << false << any << QStringList{"Where"};
        // As an exclusion this would find nothing, because the one question with "chloroplast"
        // also has "photo".
        QTest::newRow("a minus between words")
            << "chloroplast -photo" << any << false << any << QStringList{"Where"};
        // As a column filter this would find "Where". Read as text, "question" is one more word to
        // be held, and that question lacks it.
        QTest::newRow("a column name and a colon")
            << "question: photo" << any << false << any << QStringList{};
        QTest::newRow("a colon inside a word")
            << "explanation:light" << any << false << any << QStringList{};
        QTest::newRow("braces and a caret")
            << "{QUESTION} ^photo" << any << false << any << QStringList{};
        // In FTS5 a caret ties the word to the start of a column. "photosynthesis" is not the
        // first word there, so finding it shows that the caret was dropped.
        QTest::newRow("a caret") << "^photo" << any << false << any << QStringList{"Where"};
        // With the plus signs gone, "c" is left as the start of a word: "chloroplast", "cell" and
        // the "C" of "C++" match. The French question has no such word.
        QTest::newRow("plus signs")
            << "C++" << any << false << any << QStringList{"Where", "Which", "A", "In"};
        // With no word to look for, the result is empty rather than the whole bank; the next two
        // rows come to the same.
        QTest::newRow("nothing typed") << "" << any << false << any << QStringList{};
        QTest::newRow("blanks only") << "   \t " << any << false << any << QStringList{};
        QTest::newRow("punctuation only") << "\"*-:()^{}+." << any << false << any << QStringList{};
    }
    // Called once for each row of finds_data(). The lists are compared in order, so this checks
    // the order of the results too.
    void finds()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, type);
        QFETCH(bool, marked);
        QFETCH(std::optional<QString>, category);
        QFETCH(QStringList, found);
        QuestionSearch search(*db_, {typed, type, marked, category});
        QStringList first;
        for (const FoundQuestion& q : search.all())
            first << q.text.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(first, found);
    }

    void picksOutTheWordsFound()
    {
        QuestionSearch search(*db_, {QStringLiteral("PHOTO place wh"), {}, false, {}});
        std::vector<FoundQuestion> found = search.all();
        QCOMPARE(found.size(), size_t(1));
        FoundQuestion& q = found.front();
        QVERIFY(q.marks.empty()); // marked when asked
        search.mark(q);
        QCOMPARE(q.text, QStringLiteral("Where does photosynthesis take place?"));
        QCOMPARE(q.category, QStringLiteral("Biology"));
        QCOMPARE(q.type, QStringLiteral("MC"));
        QStringList marked;
        // Each mark is a start and a length in the text, and covers the whole word found, not just
        // the letters typed: "PHOTO" marks "photosynthesis". Marks follow the text's order, not
        // that of the typed words.
        for (const auto& [start, length] : q.marks)
            marked << q.text.mid(start, length);
        QCOMPARE(marked, (QStringList{"Where", "photosynthesis", "place"}));
    }

    // Marks stand where the words stand in the text as the list shows it: past letters outside
    // the first plane, and over accented letters.
    void marksStandInTheText()
    {
        SearchTokenizer tokenizer(*db_);
        // The emoji takes two QChars, so "RÉSUMÉ" starts at 7. Counting characters would give 6
        // and counting UTF-8 bytes 9, and mid() would then cut out the wrong piece. The hyphen
        // parts "photo" from "synthèse", so only the latter is marked.
        const QString text = QStringLiteral("😀 Das RÉSUMÉ, (photo-synthèse) «résumés»");
        QStringList marked;
        for (const auto& [start, length] :
             tokenizer.marks(text, tokenizer.words(QStringLiteral("Resume SYNTH"))))
            marked << text.mid(start, length);
        QCOMPARE(marked, (QStringList{"RÉSUMÉ", "synthèse", "résumés"}));
    }

    void pagesFollowOneAnother()
    {
        // Two questions hold a word that starts with "in": pages of one each, in the order the
        // questions were added, then empty ones.
        QuestionSearch search(*db_, {QStringLiteral("in"), {}, false, {}});
        QStringList first;
        // The search keeps its place between calls, so each next(1) goes on where the last one
        // ended. Two calls bring a question; the other three must come back empty.
        for (int i = 0; i < 5; ++i) {
            const std::vector<FoundQuestion> page = search.next(1);
            QVERIFY(page.size() <= 1);
            if (!page.empty())
                first << page.front().text.section(QLatin1Char(' '), 0, 0);
        }
        QCOMPARE(first, (QStringList{"Where", "In"}));
        QVERIFY(search.next(1).empty());
    }

    void theListShowsEveryPageAsTheSearchFindsIt()
    {
        // Two and a half pages of questions over two categories and the three types, each
        // text on two lines: the list's rows, page after page, are the questions found.
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        const int keys[] = {addCategory(*db, QStringLiteral("Géologie")),
                            addCategory(*db, QStringLiteral("Optics"))};
        const char* types[] = {"TF", "MC", "MA"};
        {
            // One transaction takes in the 250 inserts. The block ends it before anything is
            // searched.
            Database::Transaction tx(*db);
            // Category and type follow from i: question 7 gets keys[1], "Optics", and types[1],
            // "MC", as checked at the end.
            for (int i = 0; i < 250; ++i)
                addQuestion(
                    *db, keys[i % 2],
                    row(QStringLiteral("Roche n° %1\r\nsecond line").arg(i), types[i % 3], false));
            tx.commit();
        }
        const SearchRequest request{QStringLiteral("roche"), {}, false, {}};
        // Read in one go, this is the yardstick for the rows the list gathers page by page.
        const std::vector<FoundQuestion> all = QuestionSearch(*db, request).all();
        QCOMPARE(all.size(), size_t(250));

        FoundModel list(*db);
        list.search(request);
        QCOMPARE(list.rowCount(), FoundModel::kPage);
        // Fetches as a view does while scrolling, until the model says there is no more.
        while (list.canFetchMore({}))
            list.fetchMore({});
        QVERIFY(list.complete());
        QCOMPARE(list.rowCount(), 250);
        for (int r = 0; r < list.rowCount(); ++r) {
            const FoundQuestion& found = all[size_t(r)];
            QCOMPARE(list.at(r), found);
            QCOMPARE(list.index(r, 0).data(FoundModel::IdRole).toLongLong(), found.id);
            // The category is optional and is dereferenced here, which holds because each question
            // was added under a named category.
            QCOMPARE(list.index(r, FoundModel::CategoryColumn).data().toString(), *found.category);
            QCOMPARE(list.index(r, FoundModel::TypeColumn).data().toString(), typeName(found.type));
            QCOMPARE(list.index(r, FoundModel::QuestionColumn).data().toString(), found.text);
        }
        // The line break is shown as two blanks, one each for the carriage return and the line
        // feed, so the text keeps its length and marks still fit.
        QCOMPARE(all[7].text, QStringLiteral("Roche n° 7  second line"));
        QCOMPARE(all[7].category, QStringLiteral("Optics"));
        QCOMPARE(all[7].type, QStringLiteral("MC"));
        // The role gives starts and lengths in one flat list: 0 and 5 cover "Roche".
        QCOMPARE(list.index(7, FoundModel::QuestionColumn).data(FoundModel::MarksRole).toList(),
                 (QVariantList{0, 5}));
        // Looks up a row by its question's id, well past the first page.
        QCOMPARE(list.rowOf(all[201].id), 201);
    }
};

// Starts a QCoreApplication without a GUI, so nothing tested here may need a window system.
QTEST_GUILESS_MAIN(TestQuestionSearch)
#include "tst_question_search.moc"
