// The program's own captions pass its spelling: every word of the windows' titles, buttons,
// labels, frames, tabs and menus is in American English Hunspell or the program's own words,
// so a teacher who writes them is never told they are misspelt.
#include "bank.h"
#include "scripted_platform.h"
#include "widgets/frmHelpPrint.h"
#include "widgets/frmHelpServer.h"
#include "widgets/hunspell_dictionary.h"
#include "widgets/program_words.h"
#include "widgets/spelling.h"
#include "widgets/spelling_words.h"
#include "windows/categories/frmAbout.h"
#include "windows/categories/frmExport.h"
#include "windows/categories/frmMain.h"
#include "windows/find/frmFind.h"
#include "windows/print/frmPrint.h"
#include "windows/questions/frmQuestion.h"
#include "windows/stats/frmStats.h"
#include "windows/web/frmExamlet.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// What a window shows as captions, mnemonics taken out.
QStringList captionsOf(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    // findChildren searches the whole tree below the window, so captions inside nested frames and
    // tab pages are found too. Rich-text labels are left out below because their tags would be
    // read as words.
    for (auto* b : window->findChildren<QAbstractButton*>())
        texts << b->text();
    for (auto* l : window->findChildren<QLabel*>())
        if (!Qt::mightBeRichText(l->text()))
            texts << l->text();
    for (auto* g : window->findChildren<QGroupBox*>())
        texts << g->title();
    for (auto* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            texts << t->tabText(i);
    for (auto* m : window->findChildren<QMenu*>()) {
        texts << m->title();
        for (QAction* a : m->actions())
            texts << a->text();
    }
    // Drops each ampersand that is not followed by another: "E&xit" becomes "Exit", which would
    // otherwise be split in two, and "A && B" becomes "A & B", as it is shown on screen.
    for (QString& text : texts)
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return texts;
}

} // namespace

class TestCaptionSpelling : public QObject
{
    Q_OBJECT

private slots:
    void everyCaptionWordIsKnown()
    {
        // The platform and the store are declared ahead of the windows that are given them, so
        // they are destroyed after them.
        TestPlatform t;
        makeDataFile(t.folder.path());
        auto store = openBank(t.folder.path());
        addCategory(*store, "Algebra");
        t.settings.write("Counter", "1");
        t.settings.write("Category", "Algebra");

        const auto files = chooseDictionary("en_US", dictionaryFolders());
        // A machine without the dictionary fails the test here instead of skipping it, and the
        // return keeps the next lines from dereferencing an empty result.
        QVERIFY2(files, "no American English Hunspell dictionary installed");
        QTemporaryDir dir;
        // The custom word file lies in a new, empty folder, so no word from a user's own list can
        // hide a misspelling. The program's words are added separately.
        Spelling english(HunspellDictionary::open(*files), CustomWords(dir.filePath("words.txt")));
        english.acceptWords(programWords());

        FrmMain main(t.platform);
        main.Form_Load();
        FrmQuestion editor(t.platform, *store);
        editor.Form_Load();
        FrmPrint print(t.platform, *store);
        FrmExamlet wizard(t.platform, *store);
        FrmAbout about;
        FrmExport exporting({}, 0);
        FrmFind finding(t.platform, *store);
        FrmHelpPrint printPrompt(t.platform);
        FrmHelpServer serverPrompt(t.platform);
        FrmStats statistics(t.platform, *store);
        // Unknown words are collected rather than checked one at a time, so a single run reports
        // them all with their window and caption.
        QStringList unknown;
        // Windows are listed by hand: a new one is checked only once it is added here. Each is
        // read in the state it has at this point, without being shown.
        for (QWidget* window :
             std::initializer_list<QWidget*>{&main, &editor, &print, &wizard, &about, &exporting,
                                             &finding, &printPrompt, &serverPrompt, &statistics})
            for (const QString& caption : captionsOf(window))
                for (const WordSpan& span : wordsToCheck(caption)) {
                    // The span counts from the start of the caption with its mnemonics already
                    // removed, so it must be cut from that same string.
                    const QString word = caption.mid(span.start, span.length);
                    if (english.isMisspelt(word))
                        unknown << QStringLiteral("%1 (%2: \"%3\")")
                                       .arg(word, window->objectName(), caption);
                }
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join('\n')));
    }
};

QTEST_MAIN(TestCaptionSpelling)
#include "tst_caption_spelling.moc"
