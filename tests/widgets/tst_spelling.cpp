// Spell checking in the text boxes: misspelt words underlined, suggestions and "Add to
// Dictionary" in the context menu, the user's word list kept across runs, and nothing the
// windows rely on disturbed.
#include "widgets/custom_words.h"
#include "widgets/hunspell_dictionary.h"
#include "widgets/spell_text.h"
#include "widgets/spelling.h"
#include "word_list_dictionary.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

#include <future>
#include <thread>

using namespace examora;
using namespace examora::test;

namespace
{

// The words the test dictionary knows. "teh", "ccat", "Examora" and "Ärzte" are not among them,
// and the tests count on these being marked; adding one here would break them.
const QStringList kWords = {"The", "the", "cat", "sat", "on", "mat", "isn't", "well", "known"};

// Makes a checker with its own dictionary and the user's list at listPath. suggestions maps a
// misspelt word to its suggestions in menu order. The caller keeps ownership; boxes receive a
// plain pointer through setSpelling.
std::unique_ptr<Spelling> wordListSpelling(const QString& listPath,
                                           QHash<QString, QStringList> suggestions = {})
{
    return std::make_unique<Spelling>(
        std::make_unique<WordListDictionary>(kWords, std::move(suggestions)),
        CustomWords(listPath));
}

// The words the box shows with the spelling underline, paragraph by paragraph.
QStringList marked(const SpellText& box)
{
    // The underlines are read from each paragraph's layout, where they are kept apart from the
    // document's own character formats. A range counts from the start of its paragraph: in "The
    // cat sat on teh mat" start 15 and length 3 give "teh".
    QStringList words;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
    return words;
}

// Finds the first action with exactly this text, or null, which the tests use to show that an
// action is absent.
QAction* actionNamed(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A missing or unreadable file gives the same empty result as an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's contents; its folder must exist already. QVERIFY leaves this helper only: a
// failed open is counted against the test, but the caller runs on. The bytes are on disk at
// return, because the file closes as it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Tests the checker at three levels: the boxes with a small word list for exact results, the
// Hunspell dictionary and its choice by locale, and the file of the user's words. Most box tests
// follow one path: make a Spelling, give it to a SpellText, set or type text, then read the marks.
class TestSpelling : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    // The list lies in a subfolder that does not exist at first, so a test that writes the file by
    // hand makes the folder beforehand.
    QString listPath() const { return dir_.filePath("words/custom-words.txt"); }

private slots:
    // The program's checker is made on first use, at start: what an earlier run added to the
    // user's list is accepted from the first box on.
    void initTestCase()
    {
        // The old list is deleted so that the file holds this one word, which a later test
        // compares byte for byte. Since the file at defaultPath is lost here, the run needs a
        // configuration folder that holds no list worth keeping.
        const QString path = CustomWords::defaultPath();
        QFile::remove(path);
        QVERIFY(CustomWords(path).append("Zyxquor"));
    }
    void cleanupTestCase() { QFile::remove(CustomWords::defaultPath()); }
    // Runs before each test and each data row, so a word added in one is unknown again in the
    // next.
    void init() { QFile::remove(listPath()); }

    void misspeltWordsAreMarked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("all known") << "The cat sat on the mat" << QStringList();
        QTest::newRow("one misspelt") << "The cat sat on teh mat" << QStringList{"teh"};
        QTest::newRow("second paragraph") << "The cat\r\nsat on teh mat" << QStringList{"teh"};
        QTest::newRow("two in a row") << "teh ccat sat" << QStringList{"teh", "ccat"};
        QTest::newRow("apostrophe within a word") << "the cat isn't" << QStringList();
        // The hyphen splits: "well" and "known" are checked as two words, so of "wel-known" just
        // "wel" is marked.
        QTest::newRow("hyphen between words") << "well-known wel-known" << QStringList{"wel"};
        QTest::newRow("punctuation around words") << "(the) \"teh\", cat." << QStringList{"teh"};
        // Neither "2nd" nor "A4" is in the word list; they go unmarked because they contain
        // digits.
        QTest::newRow("words with digits left alone") << "the 2nd A4 cat" << QStringList();
        // The mark must cover the whole word, first letter included, which shows that letters
        // beyond ASCII count as part of a word.
        QTest::newRow("non-ASCII word") << "the Ärzte cat" << QStringList{"Ärzte"};
    }
    // The text is set after the checker, and the marks are read at once without running the event
    // loop, so checking has to be finished when setText returns.
    void misspeltWordsAreMarked()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, marks);
        const auto spelling = wordListSpelling(listPath());
        SpellText box;
        box.setSpelling(spelling.get());
        box.setText(text);
        QCOMPARE(marked(box), marks);
    }

    // A word is judged while it is still being typed: "ca" is marked with the caret right behind
    // it, and the "t" that makes it "cat" clears the mark. Without a checker even "teh" stays
    // plain.
    void typingMarksAndUnmarksAsTheUserGoes()
    {
        const auto spelling = wordListSpelling(listPath());
        SpellText box;
        box.setSpelling(spelling.get());
        box.show();
        QTest::keyClicks(&box, "the ca");
        QCOMPARE(marked(box), QStringList{"ca"});
        QTest::keyClicks(&box, "t");
        QCOMPARE(marked(box), QStringList());
        box.setSpelling(nullptr);
        box.setText("teh");
        QCOMPARE(marked(box), QStringList());
    }

    // A keystroke checks its own paragraph again, not the whole text.
    void keystrokeChecksItsParagraphOnly()
    {
        auto dictionary = std::make_unique<WordListDictionary>(kWords);
        // The dictionary moves into the Spelling on the next line; this pointer still reaches its
        // record of the words asked.
        WordListDictionary* words = dictionary.get();
        Spelling spelling(std::move(dictionary), CustomWords(listPath()));
        SpellText box;
        box.setSpelling(&spelling);
        box.setText("the cat\r\nsat on teh\r\nthe mat");
        // Seven words over three paragraphs, asked in text order. "the" appears twice, so an
        // answer is not remembered between paragraphs.
        QCOMPARE(words->asked, (QStringList{"the", "cat", "sat", "on", "teh", "the", "mat"}));
        box.show();
        QTextCursor caret = box.textCursor();
        // Positions come from toPlainText, where a break is one character as in the document;
        // text() has CR LF and would be one off per break. "on" starts at 12, so the caret stands
        // at 13, between its letters.
        caret.setPosition(int(box.document()->toPlainText().indexOf("on")) + 1);
        box.setTextCursor(caret);
        words->asked.clear();
        QTest::keyClick(&box, Qt::Key_X);
        // The "x" turns "on" into "oxn", and just the middle paragraph's three words are asked
        // again.
        QCOMPARE(words->asked, (QStringList{"sat", "oxn", "teh"}));
        QCOMPARE(marked(box), (QStringList{"oxn", "teh"}));
    }

    // The program's own checker: American English from Debian's Hunspell dictionaries unless the
    // user's language has one, the program's own words and the word list in the user's
    // configuration folder.
    void everyBoxChecksWithTheProgramsHunspell()
    {
        SpellText box;
        // A new box uses the program's shared checker without being given one.
        QCOMPARE(box.spelling(), Spelling::shared());
        QVERIFY2(Spelling::shared()->hasDictionary(), "no Hunspell dictionary installed");
        QVERIFY(CustomWords::defaultPath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(CustomWords::defaultPath().endsWith("/custom-words.txt"));
        // The user's word, and the program's own words, which stay out of the user's list.
        box.setText("Zyxquor Zyxquorr Examora Examlet Unselect");
        // "Zyxquor" comes from the list written in initTestCase, and the last three words are the
        // program's own. "Zyxquorr" differs by one letter, which shows that unknown words are
        // still caught.
        QCOMPARE(marked(box), QStringList{"Zyxquorr"});
        QCOMPARE(fileBytes(CustomWords::defaultPath()), QByteArray("Zyxquor\n"));

        // Asks for en_US by name, so the rest does not depend on the locale of the machine. files
        // must be checked before it is dereferenced.
        const auto files = chooseDictionary("en_US", dictionaryFolders());
        QVERIFY(files);
        Spelling english(HunspellDictionary::open(*files), CustomWords(listPath()));
        box.setSpelling(&english);
        // Holds a curly apostrophe in "dog’s" and a straight one in "isn't"; neither word may be
        // marked.
        box.setText("The quick brown fox jumsp over teh lazy dog’s bowl, isn't it?");
        QCOMPARE(marked(box), (QStringList{"jumsp", "teh"}));
        QVERIFY(english.suggestions("teh").contains("the"));
    }

    // The program's dictionary is read on another thread while the program starts: the first
    // word checked waits for it, and the user's words are handed to it when it comes.
    void dictionaryStillBeingRead()
    {
        QDir().mkpath(QFileInfo(listPath()).path());
        writeFile(listPath(), "Examora\n");
        // The promise plays the part of the program's loading thread, so the test decides when the
        // dictionary arrives.
        std::promise<std::unique_ptr<SpellingDictionary>> reading;
        Spelling spelling(reading.get_future(), CustomWords(listPath()));
        SpellText box;
        box.setSpelling(&spelling);
        auto dictionary = std::make_unique<WordListDictionary>(kWords);
        WordListDictionary* words = dictionary.get();
        // setText below may run before or after this thread delivers the dictionary; the marks
        // must come out the same.
        std::thread reader([&] { reading.set_value(std::move(dictionary)); });
        box.setText("teh Examora cat");
        // Joined before the first comparison, because a failing check returns from the test, and
        // destroying a thread that is still joinable ends the program.
        reader.join();
        QCOMPARE(marked(box), QStringList{"teh"});
        // Asks the dictionary itself, not the Spelling: the word from the list must have been
        // passed on to it.
        QVERIFY(words->isCorrect("Examora"));
    }

    // Hunspell works in its dictionary's own encoding: a Latin-1 dictionary still takes and gives
    // the user's words whole.
    void dictionaryInItsOwnEncoding()
    {
        const QString aff = dir_.filePath("fr_FR.aff");
        const QString dic = dir_.filePath("fr_FR.dic");
        writeFile(aff, "SET ISO8859-1\nTRY esaicrnotuélpmdv\n");
        // The first line of a .dic file is its word count. toLatin1 stores "é" as a single byte,
        // matching the SET line of the affix file.
        writeFile(dic, QStringLiteral("3\ncafé\nnaïve\nthé\n").toLatin1());
        auto dictionary = HunspellDictionary::open({aff, dic});
        QVERIFY(dictionary);
        QVERIFY(dictionary->isCorrect("café"));
        QVERIFY(dictionary->isCorrect("naïve"));
        QVERIFY(!dictionary->isCorrect("cafe"));
        QVERIFY(dictionary->suggestions("cafe").contains("café"));
        // These characters have no Latin-1 form, so the dictionary cannot look the word up; it
        // then counts as correct.
        QVERIFY2(dictionary->isCorrect("中文"), "a word the encoding cannot hold is not marked");
        // The accepted word also has an accent, so it must be converted in the same way as the
        // words looked up.
        dictionary->accept("crème");
        QVERIFY(dictionary->isCorrect("crème"));
    }

    // The order of choice is the exact locale, then another country of the same language, then
    // en_US. An empty chosen means that no dictionary is found.
    void dictionaryOfTheUsersLanguage_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("chosen");
        const QStringList some = {"de_DE", "en_GB", "en_US", "pt_BR"};
        QTest::newRow("the user's own") << some << "en_GB"
                                        << "en_GB";
        QTest::newRow("another country of the language") << some << "de_AT"
                                                         << "de_DE";
        QTest::newRow("a language without one") << some << "fr_FR"
                                                << "en_US";
        QTest::newRow("C locale") << some << "C"
                                  << "en_US";
        // The language has to match as a whole: comparing beginnings alone would take "pt_BR" for
        // "p".
        QTest::newRow("not a longer language's") << QStringList{"pt_BR", "en_US"} << "p_XX"
                                                 << "en_US";
        // With neither the language nor en_US installed, the German dictionary is not taken as a
        // makeshift.
        QTest::newRow("none at all") << QStringList{"de_DE"} << "fr_FR"
                                     << "";
    }
    // Lays out empty files under the installed names, since the choice depends on which files
    // exist and not on their contents.
    void dictionaryOfTheUsersLanguage()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, locale);
        QFETCH(QString, chosen);
        QTemporaryDir folder;
        for (const QString& name : installed)
            for (const char* ext : {".aff", ".dic"})
                writeFile(folder.filePath(name + ext), "");
        // A dictionary whose second file is missing is not one.
        writeFile(folder.filePath("fr_CA.aff"), "");
        // The first folder does not exist and has to be passed over. For fr_FR the lone fr_CA.aff
        // must not win, so en_US is expected.
        const auto files = chooseDictionary(locale, {dir_.filePath("nothing here"), folder.path()});
        QCOMPARE(files ? QFileInfo(files->affix).completeBaseName() : QString(), chosen);
        if (files)
            QCOMPARE(files->words, folder.filePath(chosen + ".dic"));
    }

    void suggestionReplacesTheWord()
    {
        const auto spelling = wordListSpelling(listPath(), {{"teh", {"the", "ten", "tech"}}});
        SpellText box;
        box.setSpelling(spelling.get());
        box.setText("The cat sat on teh mat");
        // "teh" starts at 15, so this is 16, a position inside the word.
        const int at = int(box.text().indexOf("teh")) + 1;

        // The menu belongs to the caller. It is never shown; its actions are triggered directly.
        std::unique_ptr<QMenu> menu(box.createContextMenu(at));
        const QList<QAction*> actions = menu->actions();
        // Must hold before the fixed indexes below are used.
        QVERIFY(actions.size() > 6);
        QCOMPARE(actions[0]->text(), QString("the"));
        QCOMPARE(actions[1]->text(), QString("ten"));
        QCOMPARE(actions[2]->text(), QString("tech"));
        QCOMPARE(actions[3]->text(), QString("Add to Dictionary"));
        QVERIFY(actions[4]->isSeparator());
        // The editor's own actions follow.
        QCOMPARE(actions[5]->objectName(), QString("edit-undo"));
        QCOMPARE(actions.last()->objectName(), QString("select-all"));
        actions[0]->trigger();
        QCOMPARE(box.text(), QString("The cat sat on the mat"));
        QCOMPARE(marked(box), QStringList());
        // A single undo brings the old word back, so the replacement has to be one step and not a
        // deletion plus an insertion.
        box.undo();
        QCOMPARE(box.text(), QString("The cat sat on teh mat"));

        // Right after the word's last letter is still the word; a word spelt right has no
        // spelling actions.
        menu.reset(box.createContextMenu(int(box.text().indexOf("teh")) + 3));
        // Position 18 lies between the "h" and the blank.
        QVERIFY(actionNamed(*menu, "the"));
        menu.reset(box.createContextMenu(int(box.text().indexOf("mat")) + 1));
        QVERIFY(!actionNamed(*menu, "Add to Dictionary"));
        QVERIFY(!menu->actions().isEmpty());
    }

    void suggestionPastTheMaximumLengthIsNotOffered()
    {
        // One character to the reader but two UTF-16 units in a QString, so "t", emoji, "e" has a
        // size of 4 and counts as 3 characters.
        const QString emoji = QStringLiteral("\U0001F600");
        const auto spelling =
            wordListSpelling(listPath(), {{"teh", {"the", "tea", "tehe", "t" + emoji + "e"}}});
        SpellText box;
        box.setSpelling(spelling.get());
        box.setMaxLength(10);
        box.setText("cat\r\nteh");
        // Three letters, CR LF counted as two, and three letters.
        QCOMPARE(box.textLength(), 8);
        // Two characters to spare: a suggestion may be as long as the word plus two.
        std::unique_ptr<QMenu> menu(box.createContextMenu(6));
        QStringList offered;
        // The suggestions are told apart from the other menu entries by the data they carry, which
        // is the replacement word.
        for (QAction* action : menu->actions())
            if (action->data().isValid())
                offered << action->data().toString();
        QCOMPARE(offered, (QStringList{"the", "tea", "tehe", "t" + emoji + "e"}));

        // Now the box is full, so a suggestion may have 3 characters at most: "tehe" with 4 drops
        // out, while the emoji word stays because it is measured in characters.
        box.setMaxLength(8);
        menu.reset(box.createContextMenu(6));
        offered.clear();
        for (QAction* action : menu->actions())
            if (action->data().isValid())
                offered << action->data().toString();
        QCOMPARE(offered, (QStringList{"the", "tea", "t" + emoji + "e"}));

        // A dictionary without suggestions gives a disabled entry in their place, and the word can
        // still be added.
        const auto none = wordListSpelling(listPath());
        box.setSpelling(none.get());
        menu.reset(box.createContextMenu(6));
        QAction* nothing = actionNamed(*menu, "(No Spelling Suggestions)");
        QVERIFY(nothing && !nothing->isEnabled());
        QVERIFY(actionNamed(*menu, "Add to Dictionary"));
    }

    void addedWordIsAcceptedInEveryBoxAndAfterARestart()
    {
        // Both boxes share this one checker; adding a word through the first box's menu must
        // therefore clear the marks in the second.
        const auto spelling = wordListSpelling(listPath());
        SpellText first;
        SpellText second;
        first.setSpelling(spelling.get());
        second.setSpelling(spelling.get());
        first.setText("the Examora cat");
        second.setText("Examora\r\nsat on Examora Ärzte");
        QCOMPARE(marked(second), (QStringList{"Examora", "Examora", "Ärzte"}));

        std::unique_ptr<QMenu> menu(first.createContextMenu(6));
        actionNamed(*menu, "Add to Dictionary")->trigger();
        QCOMPARE(marked(first), QStringList());
        QCOMPARE(marked(second), QStringList{"Ärzte"});
        menu.reset(second.createContextMenu(int(second.text().indexOf("Ärzte"))));
        actionNamed(*menu, "Add to Dictionary")->trigger();
        QCOMPARE(marked(second), QStringList());
        QCOMPARE(first.text(), QString("the Examora cat"));
        // The file has one word per line in UTF-8, in the order added.
        QCOMPARE(fileBytes(listPath()), QStringLiteral("Examora\nÄrzte\n").toUtf8());

        // The next run reads the list back.
        const auto nextRun = wordListSpelling(listPath());
        SpellText later;
        later.setSpelling(nextRun.get());
        later.setText("Examora Ärzte teh");
        QCOMPARE(marked(later), QStringList{"teh"});
        // Adding a word the list already holds must not write it a second time.
        nextRun->addWord("Examora");
        QCOMPARE(fileBytes(listPath()), QStringLiteral("Examora\nÄrzte\n").toUtf8());
    }

    // A list the user edited elsewhere: CR LF, blank lines, no break after the last word.
    void wordListEditedByHand()
    {
        QDir().mkpath(QFileInfo(listPath()).path());
        // Loading trims the blanks around "Ärzte" and skips the empty line.
        writeFile(listPath(), "Examora\r\n\r\n  Ärzte \r\nteh");
        const CustomWords list(listPath());
        QCOMPARE(list.load(), (QStringList{"Examora", "Ärzte", "teh"}));
        // The file ends in "teh" without a break, so append has to supply one first; otherwise the
        // last line would read "tehccat".
        QVERIFY(list.append("ccat"));
        QCOMPARE(list.load(), (QStringList{"Examora", "Ärzte", "teh", "ccat"}));
        // A list that does not exist loads as empty, as on a user's first run.
        QVERIFY(!CustomWords(dir_.filePath("no such file")).load().size());
    }

    // Checking changes formats only: text, selection, maximum length, focus, the undo history
    // and the modified flag are what they would be in a box that checks nothing.
    void checkingLeavesWhatTheWindowsRelyOn()
    {
        const auto spelling = wordListSpelling(listPath());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The first two boxes get the same keystrokes and are compared with each other. The third
        // shares the checker and serves to add a word from elsewhere.
        auto* checked = new SpellText(&window);
        auto* plain = new SpellText(&window);
        auto* other = new SpellText(&window);
        layout->addWidget(checked);
        layout->addWidget(plain);
        layout->addWidget(other);
        checked->setSpelling(spelling.get());
        other->setSpelling(spelling.get());
        plain->setSpelling(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The limit cuts the typing short. "teh cat sat" and its CR LF take 13 of the 30
        // characters, leaving 17 for "on teh mat Examor". Shift+Left twice then selects the final
        // "or".
        for (SpellText* box : {checked, plain}) {
            box->setMaxLength(30);
            box->setFocus();
            QTest::keyClicks(box, "teh cat sat");
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, "on teh mat Examora and more than fits");
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        }
        QCOMPARE(marked(*checked), (QStringList{"teh", "teh", "Examor"}));
        QCOMPARE(checked->text(), plain->text());
        QCOMPARE(checked->selectedText(), plain->selectedText());
        QCOMPARE(checked->textCursor().anchor(), plain->textCursor().anchor());
        QCOMPARE(checked->textCursor().position(), plain->textCursor().position());
        // Equal counts show that marking a word adds no undo step, which would make the user's
        // Undo appear to do nothing.
        QCOMPARE(checked->document()->availableUndoSteps(),
                 plain->document()->availableUndoSteps());
        QCOMPARE(checked->document()->isModified(), plain->document()->isModified());

        // Checking again, as a word added elsewhere makes it, changes nothing but the marks.
        checked->setFocus();
        QCOMPARE(QApplication::focusWidget(), checked);
        const QString text = checked->text();
        const QString selected = checked->selectedText();
        const int anchor = checked->textCursor().anchor();
        const int position = checked->textCursor().position();
        const int undoSteps = checked->document()->availableUndoSteps();
        const bool modified = checked->document()->isModified();
        // The spies start after the typing, so they count just what the repeated checks cause.
        // Applying formats to the document itself would emit textChanged, and a window listening
        // to it would take that for an edit.
        QSignalSpy textChanged(checked, &QPlainTextEdit::textChanged);
        QSignalSpy cursorMoved(checked, &QPlainTextEdit::cursorPositionChanged);
        QSignalSpy selectionChanged(checked, &QPlainTextEdit::selectionChanged);
        QSignalSpy undoChanged(checked->document(), &QTextDocument::undoAvailable);
        // Adding "teh" through the other box clears both of its marks in the checked one and
        // leaves "Examor".
        other->setText("teh");
        std::unique_ptr<QMenu> menu(other->createContextMenu(1));
        actionNamed(*menu, "Add to Dictionary")->trigger();
        QCOMPARE(marked(*checked), QStringList{"Examor"});
        // Taking the checker away and giving it back is the strongest recheck: the marks are
        // dropped and made anew from the whole text.
        checked->setSpelling(nullptr);
        checked->setSpelling(spelling.get());
        QCOMPARE(marked(*checked), QStringList{"Examor"});

        QCOMPARE(checked->text(), text);
        QCOMPARE(checked->selectedText(), selected);
        QCOMPARE(checked->textCursor().anchor(), anchor);
        QCOMPARE(checked->textCursor().position(), position);
        QCOMPARE(checked->maxLength(), 30);
        QCOMPARE(checked->textLength(), 30);
        QCOMPARE(checked->document()->availableUndoSteps(), undoSteps);
        QCOMPARE(checked->document()->isModified(), modified);
        QCOMPARE(QApplication::focusWidget(), checked);
        QCOMPARE(textChanged.count(), 0);
        QCOMPARE(cursorMoved.count(), 0);
        QCOMPARE(selectionChanged.count(), 0);
        QCOMPARE(undoChanged.count(), 0);
    }

    // The right button opens the menu with the spelling actions of the word under the pointer.
    void rightClickOpensTheSpellingMenu()
    {
        const auto spelling = wordListSpelling(listPath(), {{"teh", {"the"}}});
        SpellText box;
        box.setSpelling(spelling.get());
        box.setText("the cat teh");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // A cursor of its own measures where the word is and leaves the box's caret at 0, so the
        // menu has to go by the pointer's position.
        QTextCursor word(box.document());
        word.setPosition(int(box.text().indexOf("teh")) + 1);
        const QPoint at = box.cursorRect(word).center();
        // The event goes straight to the viewport, with the point in viewport coordinates and
        // again in screen coordinates for placing the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
        QApplication::sendEvent(box.viewport(), &event);
        QMenu* menu = nullptr;
        // Waits until the popup is up. The extra parentheses keep the assignment as the value
        // being tested.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QVERIFY(!menu->actions().isEmpty());
        QCOMPARE(menu->actions().value(0)->text(), QString("the"));
        menu->actions().value(0)->trigger();
        menu->close();
        QCOMPARE(box.text(), QString("the cat the"));
        // The word was replaced away from the caret, which must stay where the user left it.
        QCOMPARE(box.textCursor().position(), 0);
    }
};

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
