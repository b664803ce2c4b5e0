// Spell checking while the user types: a question of 2,000 characters in one paragraph of a
// text box, and one keystroke in the middle of it, which makes the box check the paragraph again.
// Measured: the keystroke in a box that checks spelling and in one that does not (the difference
// is what checking adds to a keystroke), the paragraph's re-check alone (the highlighter on the
// same text), and Hunspell's spell() called directly on the same words, already in the
// dictionary's encoding. The ratios against Hunspell are printed at the end.
#include "widgets/custom_words.h"
#include "widgets/hunspell_dictionary.h"
#include "widgets/spell_highlighter.h"
#include "widgets/spell_text.h"
#include "widgets/spelling.h"
#include "widgets/spelling_words.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <hunspell.hxx>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace examora;

namespace
{

constexpr int kQuestionLength = 2000;

// A question as a teacher writes one, with a misspelt word now and then.
QString question()
{
    const QStringList words = {"Which",       "of",           "the",           "following",
                               "statements",  "about",        "water",         "cycle",
                               "is",          "correct",      "when",          "clouds",
                               "form",        "over",         "warm",          "oceans",
                               "and",         "rain",         "falls",         "on",
                               "mountains",   "teachers",     "students",      "explain",
                               "evaporation", "condensation", "precipitation", "recieve",
                               "teh",         "occured",      "seperate",      "temperature",
                               "pressure",    "rises",        "because",       "energy",
                               "from",        "sun",          "heats",         "surface",
                               "isn't",       "river's",      "carries",       "sediment",
                               "towards",     "delta",        "where",         "it",
                               "settles",     "slowly",       "during",        "summer",
                               "winter",      "months"};
    QString text;
    unsigned seed = 12345;
    while (text.size() < kQuestionLength) {
        seed = seed * 1103515245u + 12345u;
        text += words[int((seed >> 16) % unsigned(words.size()))];
        text += (seed >> 8) % 11 == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    text.truncate(kQuestionLength);
    return text;
}

struct Fixture {
    Fixture()
        : files(chooseDictionary(QStringLiteral("en_US"), dictionaryFolders())), text(question())
    {
        if (!files)
            qFatal("no en_US Hunspell dictionary: install hunspell-en-us");
        spelling = std::make_unique<Spelling>(HunspellDictionary::open(*files),
                                              CustomWords(folder.filePath("custom-words.txt")));
        hunspell = std::make_unique<Hunspell>(files->affix.toLocal8Bit().constData(),
                                              files->words.toLocal8Bit().constData());
        for (const WordSpan& word : wordsToCheck(text))
            words.push_back(text.sliced(word.start, word.length).toStdString());
    }
    QTemporaryDir folder;
    std::optional<DictionaryFiles> files;
    QString text;
    std::unique_ptr<Spelling> spelling;
    std::unique_ptr<Hunspell> hunspell;
    std::vector<std::string> words; // the question's words in the dictionary's encoding (UTF-8)
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void press(QWidget* box, Qt::Key key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &up);
}

// One keystroke per iteration, in the middle of a word in the middle of the question: a letter,
// then Backspace taking it away again, so the question stays as long as it is.
void keystrokes(benchmark::State& state, Spelling* spelling)
{
    SpellText box;
    box.setSpelling(spelling);
    box.setMaxLength(kQuestionLength + 1);
    box.resize(500, 300);
    box.show();
    box.setText(fixture().text);
    QTextCursor caret = box.textCursor();
    caret.setPosition(int(fixture().text.indexOf(QStringLiteral("cycle"), kQuestionLength / 2)) +
                      2);
    box.setTextCursor(caret);
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            press(&box, Qt::Key_Backspace, QString());
        else
            press(&box, Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
    }
    if (box.text().size() != kQuestionLength + (typed ? 1 : 0))
        state.SkipWithError("the keystrokes did not reach the text");
}

void BM_KeystrokeChecked(benchmark::State& state)
{
    keystrokes(state, fixture().spelling.get());
}

void BM_KeystrokeUnchecked(benchmark::State& state)
{
    keystrokes(state, nullptr);
}

// The paragraph's re-check alone: what the highlighter does after the keystroke.
void BM_Recheck(benchmark::State& state)
{
    QTextDocument document;
    document.setPlainText(fixture().text);
    SpellHighlighter highlighter(&document, fixture().spelling.get());
    const QTextBlock block = document.firstBlock();
    for (auto _ : state)
        highlighter.rehighlightBlock(block);
}

void BM_HunspellDirect(benchmark::State& state)
{
    Hunspell& hunspell = *fixture().hunspell;
    for (auto _ : state)
        for (const std::string& word : fixture().words)
            benchmark::DoNotOptimize(hunspell.spell(word));
}

BENCHMARK(BM_KeystrokeChecked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeUnchecked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HunspellDirect)->Unit(benchmark::kMicrosecond);

// Shows the runs as usual and keeps their times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    }
    double of(const std::string& name) const
    {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Every box first takes the program's checker, whose dictionary is read on another thread:
    // that is over before anything is timed.
    Spelling::shared()->hasDictionary();
    std::printf("question: %d characters, %zu words to check\n", kQuestionLength,
                fixture().words.size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double checked = reporter.of("BM_KeystrokeChecked");
    const double unchecked = reporter.of("BM_KeystrokeUnchecked");
    const double recheck = reporter.of("BM_Recheck");
    const double direct = reporter.of("BM_HunspellDirect");
    if (direct > 0) {
        std::printf("\nGoal: re-checking after a keystroke at most 2 times Hunspell on the same "
                    "words.\n");
        std::printf("Hunspell directly: %8.1f us\n", direct * 1e6);
        std::printf("re-check alone:    %8.1f us, ratio %.2f\n", recheck * 1e6, recheck / direct);
        std::printf("keystroke checked %8.1f us, unchecked %8.1f us: checking adds %8.1f us, "
                    "ratio %.2f\n",
                    checked * 1e6, unchecked * 1e6, (checked - unchecked) * 1e6,
                    (checked - unchecked) / direct);
    }
    benchmark::Shutdown();
    return 0;
}
