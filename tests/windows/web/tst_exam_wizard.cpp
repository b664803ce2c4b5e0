// The exam generator wizard driven through its controls: how it opens, the states of its Format
// and Email pages, its boxes, Help and Cancel, and the order of the checks of Create.

#include "widgets/shared_commands.h"
#include "wizard_driver.h"

#include "hard_link.h"

#include "core/error.h"
#include "core/exam/exam_choice.h"
#include "core/version.h"
#include "widgets/spell_text.h"
#include "widgets/text_box.h"
#include "windows/web/create_asp.h"
#include "windows/web/create_java.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// Builds `count` rows numbered from 1 and sets INCLUDE to 1 on the first `marked` of them, so a
// test can tell from the text alone which rows a selection may take. With ("Biology", 2, 1),
// "Biology question 1" is marked and "Biology question 2" is not; a `marked` of 0 leaves every row
// out.
QList<QVariantMap> questions(const QString& prefix, int count, int marked)
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= count; ++i) {
        // The two arg calls run one after the other, so a prefix holding a place marker such as %2
        // would be filled in by the second call. Keep prefixes plain.
        QVariantMap row = questionRow(QStringLiteral("%1 question %2").arg(prefix).arg(i));
        row["INCLUDE"] = i <= marked ? 1 : 0;
        rows << row;
    }
    return rows;
}

// Algebra: three questions, all marked for exams; Biology: two, one marked.
const QList<BankCategory> kBank = {{"Algebra", questions("Algebra", 3, 3)},
                                   {"Biology", questions("Biology", 2, 1)}};

// What each check of Create shows when it fails: the message, its icon, a control on the page
// brought to the front, and the control that takes the focus (none: left where it was).
struct Refusal {
    QString message;
    MessageIcon icon;
    // Held as a control's name rather than a tab number: pageOf turns it into the index, so moving
    // a page does not mean editing the table.
    const char* page;
    // A null pointer makes createChecksInOrder skip its focus test altogether; it does not assert
    // that the focus stayed put.
    const char* focus;
};

// Shared by checks 1 and 2, which differ only in the control they name: a category missing under
// optSelect points to cboSelectCategory, one missing under optRandom to cboRandom.
const QString kNoCategory =
    QStringLiteral("Examora requires you to select a category of questions for this examination.");

// Indexed by the `check` column of createChecksInOrder_data, so position matters: the empty entry
// at 0 keeps the real checks numbered from 1, and 13, the last, is the number of questions. An
// entry added or moved here shifts the meaning of the numbers in the rows there.
const Refusal kRefusals[] = {
    {},
    {kNoCategory, MessageIcon::Information, "optSelect", "cboSelectCategory"},
    {kNoCategory, MessageIcon::Information, "optRandom", "cboRandom"},
    {"Examora requires that you select either random or preselected questions for this "
     "examination.",
     MessageIcon::Information, "optRandom", nullptr},
    {"Examora requires you to select whether to save student scores.", MessageIcon::Information,
     "optServer", nullptr},
    {"Examora requires you to enter a password when saving student scores to a database.",
     MessageIcon::Information, "txtPassword", "txtPassword"},
    {"Examora requires you to enter an email address to send scores to.", MessageIcon::Information,
     "txtEmail", "txtEmail"},
    {"Examora requires you to enter a pop mail server address to route email.",
     MessageIcon::Information, "txtServer", "txtServer"},
    {"Examora requires you to enter an email address in the form yourname@yourserver.com (.org, "
     ".net, etc)",
     MessageIcon::Information, "txtEmail", "txtEmail"},
    {"Examora requires you to enter a pop mail server address in the form xxxxx.xxxxx.xxxxx",
     MessageIcon::Information, "txtServer", "txtServer"},
    {"Your password cannot contain the & = or \" characters, or blank spaces.  Please modify.",
     MessageIcon::Information, "txtPassword", "txtPassword"},
    {"Your email address cannot contain the & = or \" characters.  Please modify.",
     MessageIcon::Information, "txtEmail", "txtEmail"},
    {"Your mail server name cannot contain the & = or \" characters.  Please modify.",
     MessageIcon::Information, "txtServer", "txtServer"},
    {"You must select the number of questions for this exam.", MessageIcon::None, "scrNumber",
     nullptr},
};

// The files of the bank's folder besides the data file.
QStringList pagesIn(const QString& folder)
{
    // Looks only at the top level of the folder and only at the two page extensions, so data.mdb
    // never counts and an empty list means no page was written there.
    return QDir(folder).entryList({"*.htm", "*.asp"}, QDir::Files);
}

// Records the busy pointer of the wizard at the moment the author is asked for a file name.
class WatchingSaveAs : public SaveAsChooser
{
public:
    // Returns a default-built choice, which the wizard takes as the author cancelling, so no page
    // is written while the pointer is being watched.
    SaveAsChoice chooseSaveAs(const QString&) override
    {
        // Reads the wizard's own cursor. An override cursor set on the whole application would not
        // show up here.
        busyWhenAsked = window->cursor().shape() == Qt::WaitCursor;
        ++asked;
        return {};
    }
    // Not owned. It must be set before Create is pressed, because chooseSaveAs uses it without a
    // null test.
    QWidget* window = nullptr;
    bool busyWhenAsked = false;
    int asked = 0;
};

// Answers the Save As chooser with one path, keeping the bank's bytes as they were when asked.
class BankWatchingSaveAs : public SaveAsChooser
{
public:
    // The snapshot is taken here and not before Create is pressed, because the selection has
    // already written to OUT_BIN in the bank by the time a name is asked for. Bytes read earlier
    // could differ without the page having touched the file.
    SaveAsChoice chooseSaveAs(const QString&) override
    {
        QFile file(bank);
        // If the bank can't be read the snapshot stays empty, and the test checks for that, so two
        // failed reads can't pass as equal bytes.
        if (file.open(QIODevice::ReadOnly))
            bankWhenAsked = file.readAll();
        return {path, QFileInfo(path).fileName()};
    }
    QString bank;
    QString path;
    QByteArray bankWhenAsked;
};

} // namespace

// Each test slot builds its own WizardDriver, so entries, shown boxes and the bank's contents do
// not carry over between tests or data rows. Steps are short strings run in order by perform, such
// as "server" or "password=pw"; the order matters because choosing a kind or ticking mail enables,
// disables or clears other controls. The driver's prompt, chooser and address recorders then tell
// what the wizard did, and the slots ending in _data feed the slot of the same name.
class TestExamWizard : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheFormatPageWithNothingChosen()
    {
        WizardDriver d(kBank);
        QCOMPARE(d.w->windowTitle(), QString("Examora Exam Generator"));
        QVERIFY(d.w->isModal());
        QStringList captions;
        for (int i = 0; i < d.tabs()->count(); ++i)
            captions << d.tabs()->tabText(i);
        QCOMPARE(captions, (QStringList{"Format", "Headings", "Questions", "Email"}));
        QCOMPARE(d.tabs()->currentIndex(), 0);
        // One control from each page ties the tab captions above to their contents, so swapping
        // two pages under unchanged captions fails here.
        QCOMPARE(d.pageOf("optClient"), 0);
        QCOMPARE(d.pageOf("txtTitle"), 1);
        QCOMPARE(d.pageOf("optRandom"), 2);
        QCOMPARE(d.pageOf("chkEmail"), 3);

        // The ampersands in the button texts are part of the comparison, since they set the
        // keyboard mnemonics.
        const QList<std::pair<const char*, QString>> texts = {
            {"Frame1", "Examora should create a . . ."},
            {"optClient", "Examlet Practice Quiz (does not save student results)."},
            {"optServer", "Examlet Exam (results are saved in a database)."},
            {"lblPassword", "Please designate a password to protect student scores"},
            {"lblMax", "(Max 12 Characters)"},
            {"lblTitle", "Examination Title"},
            {"Label1", "Student Instructions"},
            {"optRandom", "Choose questions randomly from the database"},
            {"optSelect", "Only choose those questions that I have selected."},
            {"chkEmail",
             "Would you like the results of each exam to be forwarded to you by email?"},
            {"lblEmail", "Your email address:"},
            {"lblServer", "Pop Email Host:"},
            {"cmdCreate", "&Create"},
            {"cmdCancel", "&Cancel"},
            {"cmdHelp", "&Help"},
        };
        for (const auto& [name, text] : texts) {
            QWidget* w = d.find(name);
            // A group box such as Frame1 keeps its caption in the title property. Widgets without
            // that property give an invalid value and are read through the driver instead.
            const QString shown =
                w->property("title").isValid() ? w->property("title").toString() : d.text(name);
            QCOMPARE(shown, text);
        }
        for (const char* option : {"optClient", "optServer", "optRandom", "optSelect"})
            QVERIFY2(!d.find<QRadioButton>(option)->isChecked(), option);
        for (const char* box :
             {"txtPassword", "txtTitle", "txtInstructions", "txtEmail", "txtServer"})
            QCOMPARE(d.text(box), QString());
        // With no kind chosen neither the password nor the mail entries are open, and cboRandom is
        // closed while optRandom is not chosen.
        for (const char* off : {"lblPassword", "txtPassword", "lblMax", "chkEmail", "lblEmail",
                                "txtEmail", "lblServer", "txtServer", "cboRandom"})
            QVERIFY2(!d.find(off)->isEnabled(), off);
        QVERIFY(!d.find<QCheckBox>("chkEmail")->isChecked());
        for (const char* on : {"txtTitle", "txtInstructions", "optClient", "optServer"})
            QVERIFY2(d.find(on)->isEnabled(), on);
        QVERIFY(!d.find<SpellText>("txtTitle")->isMultiLine());
        QVERIFY(d.find<SpellText>("txtInstructions")->isMultiLine());
    }

    void formatAndEmailPagesFollowTheKind_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("password");    // lblPassword, txtPassword, lblMax enabled
        QTest::addColumn<bool>("mailOffered"); // chkEmail enabled
        QTest::addColumn<bool>("mail");        // chkEmail ticked; the mail labels and boxes enabled
        QTest::addColumn<QStringList>("texts"); // password, address, host
        // The order follows what the wizard enables: "server" opens the password box and the mail
        // tick, and "mail" opens the address and host boxes, so each entry is typed into an
        // enabled box.
        const QStringList typed = {"server", "password=pw", "mail", "email=a@b.c", "host=x.y.z"};
        QTest::newRow("practice quiz")
            << QStringList{"client"} << false << false << false << QStringList{"", "", ""};
        QTest::newRow("server exam")
            << QStringList{"server"} << true << true << false << QStringList{"", "", ""};
        QTest::newRow("server exam with mail")
            << typed << true << true << true << QStringList{"pw", "a@b.c", "x.y.z"};
        // Clearing the tick empties the address and host but leaves the password, which depends on
        // the kind and not on mail.
        QTest::newRow("mail cleared again")
            << typed + QStringList{"unmail"} << true << true << false << QStringList{"pw", "", ""};
        // Going back to the practice quiz unticks mail and empties its boxes, yet "pw" stays in
        // the now disabled password box. The check on a kept password in createChecksInOrder_data
        // depends on this.
        QTest::newRow("practice quiz after the server exam")
            << typed + QStringList{"client"} << false << false << false
            << QStringList{"pw", "", ""};
        // Returning to the server exam enables the password with its old text, but neither the
        // tick nor the mail entries come back.
        QTest::newRow("server exam again after the practice quiz")
            << typed + QStringList{"client", "server"} << true << true << false
            << QStringList{"pw", "", ""};
    }
    void formatAndEmailPagesFollowTheKind()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, password);
        QFETCH(bool, mailOffered);
        QFETCH(bool, mail);
        QFETCH(QStringList, texts);
        WizardDriver d(kBank);
        d.perform(steps);
        for (const char* name : {"lblPassword", "txtPassword", "lblMax"})
            QCOMPARE(d.find(name)->isEnabled(), password);
        QCOMPARE(d.find("chkEmail")->isEnabled(), mailOffered);
        QCOMPARE(d.find<QCheckBox>("chkEmail")->isChecked(), mail);
        // These four follow the tick and not the kind: in the plain "server exam" row chkEmail is
        // enabled while they are still disabled.
        for (const char* name : {"lblEmail", "txtEmail", "lblServer", "txtServer"})
            QCOMPARE(d.find(name)->isEnabled(), mail);
        QCOMPARE((QStringList{d.text("txtPassword"), d.text("txtEmail"), d.text("txtServer")}),
                 texts);
    }

    // Sixteen letters are typed and the first twelve, "abcdefghijkl", are kept. text() gives the
    // real entry while displayText() gives what is drawn, so the limit and the masking are tested
    // separately.
    void passwordIsMaskedAndTakesTwelveCharacters()
    {
        WizardDriver d(kBank);
        d.perform({"server", "password=abcdefghijklmnop"});
        auto* box = d.find<TextBox>("txtPassword");
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        QCOMPARE(box->text(), QString("abcdefghijkl"));
        QVERIFY(!box->displayText().contains(u'a'));
    }

    void mailBoxesTakeAHundredCharacters()
    {
        WizardDriver d(kBank);
        // "server" and "mail" come first because both boxes are disabled until then. Of the 120
        // characters typed into each, 100 remain.
        d.perform({"server", "mail", "email=" + QString(120, 'e'), "host=" + QString(120, 'h')});
        QCOMPARE(d.text("txtEmail"), QString(100, 'e'));
        QCOMPARE(d.text("txtServer"), QString(100, 'h'));
        QCOMPARE(d.find<TextBox>("txtEmail")->echoMode(), QLineEdit::Normal);
    }

    void helpOpensTheExamPageAndStaysOpen()
    {
        WizardDriver d(kBank);
        d.press("cmdHelp");
        // Comparing the whole list also proves that one press opens one address and no more.
        QCOMPARE(d.t.addresses.opened, QList{help_page(d.t.platform.helpSite, "/help/exam.htm")});
        QVERIFY(d.w->isVisible());
        QVERIFY(d.t.prompt.shown.isEmpty());
    }

    void cancelClosesAndWritesNothing()
    {
        WizardDriver d(kBank);
        // A row placed in OUT_BIN beforehand shows whether the selection ran: an Algebra question
        // beside it or in its place would break the comparison at the end.
        addQuestion(*d.db, 0, questionRow("Kept from the last exam"), "OUT_BIN");
        // These entries are enough for Create to go through, so the lack of any output comes from
        // Cancel and not from a refusal.
        d.perform({"client", "title=Quiz", "random=Algebra"});
        d.press("cmdCancel");
        QVERIFY(!d.w->isVisible());
        QCOMPARE(d.w->result(), int(QDialog::Rejected));
        QVERIFY(d.t.prompt.shown.isEmpty());
        // The chooser records a filter for each request, so an empty list means no file name was
        // asked for.
        QVERIFY(d.t.saveAs.filters.isEmpty());
        QCOMPARE(columnOf(*d.db, "SELECT * FROM OUT_BIN", "QUESTION"),
                 QStringList{"Kept from the last exam"});
    }

    // The checks of Create run in their order: the first that fails is shown, its page comes to
    // the front, the focus goes to its entry, and the wizard stays open with every entry kept.
    // When all pass the exam is chosen and the page's file asked for (here the author cancels).
    void createChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("steps");
        // An index into kRefusals, whose order is the order of the checks. Most rows break one
        // rule; those named "before" break two, and the number given is that of the earlier check.
        QTest::addColumn<int>("check"); // the check that refuses; 0: none

        // Gives 3 and not 1 or 2, because the category checks apply only once optSelect or
        // optRandom is chosen. The missing kind, check 4, is not reached.
        QTest::newRow("nothing chosen anywhere") << QStringList{} << 3;
        QTest::newRow("a kind but no questions") << QStringList{"server", "password=secret"} << 3;
        QTest::newRow("Selected without a category, before the kind")
            << QStringList{"selected"} << 1;
        QTest::newRow("Random without a category, before the kind") << QStringList{"random"} << 2;
        QTest::newRow("questions but no kind") << QStringList{"random=Algebra"} << 4;
        // Both the password (5) and the number of questions (13) are wrong here; the next row but
        // two supplies the password and so reaches 13.
        QTest::newRow("server exam: blank password before the number")
            << QStringList{"server", "random=Algebra", "emptied"} << 5;
        // Blanks alone count as no password, so check 5 answers before the one on forbidden
        // characters. A blank inside other text, as in "se cret", passes 5 and is refused by 10.
        QTest::newRow("server exam: password of blanks")
            << QStringList{"server", "password=   ", "random=Algebra"} << 5;
        QTest::newRow("server exam: blank password before the mail")
            << QStringList{"server", "mail", "random=Algebra"} << 5;
        QTest::newRow("number of none comes last")
            << QStringList{"server", "password=secret", "random=Algebra", "emptied"} << 13;
        QTest::newRow("practice quiz asks for no password or mail")
            << QStringList{"client", "random=Algebra"} << 0;
        // The practice quiz skips the test for a missing password but not the one on its
        // characters, so text kept from the server exam can still refuse it.
        QTest::newRow("practice quiz after the server exam tests the kept password")
            << QStringList{"server", "password=se cret", "client", "random=Algebra"} << 10;
        QTest::newRow("practice quiz after the server exam with a sound password")
            << QStringList{"server", "password=secret", "client", "selected=Algebra"} << 0;
        QTest::newRow("server exam without mail needs only the password")
            << QStringList{"server", "password=secret", "random=Algebra"} << 0;
        // Passes every check except those on the address and host, so each row built on it shows
        // the effect of the mail entries it adds.
        const QStringList mail = {"server", "password=secret", "random=Algebra", "mail"};
        QTest::newRow("mail without an address")
            << mail + QStringList{"host=mail.example.com"} << 6;
        QTest::newRow("mail address of blanks")
            << mail + QStringList{"email=   ", "host=mail.example.com"} << 6;
        QTest::newRow("mail without a host") << mail + QStringList{"email=me@example.com"} << 7;
        QTest::newRow("address without an at sign")
            << mail + QStringList{"email=me.example.com", "host=mail.example.com"} << 8;
        QTest::newRow("address with an at sign and no full stop passes")
            << mail + QStringList{"email=me@example", "host=mail.example.com"} << 0;
        // The host needs two full stops: "example.com" has one and is refused by 9, while "..host"
        // in the next row has two and passes, wherever they stand.
        QTest::newRow("host with one full stop")
            << mail + QStringList{"email=me@example.com", "host=example.com"} << 9;
        QTest::newRow("host with two full stops anywhere passes")
            << mail + QStringList{"email=me@example.com", "host=..host"} << 0;
        // The at sign lets this address through the form check, 8, so that the ampersand is what
        // refuses it at 11.
        QTest::newRow("& in an address of the right form")
            << mail + QStringList{"email=me&you@example.com", "host=mail.example.com"} << 11;
        QTest::newRow("= in an address")
            << mail + QStringList{"email=me=you@example.com", "host=mail.example.com"} << 11;
        QTest::newRow("double quote in the host")
            << mail + QStringList{"email=me@example.com", "host=mail.\"example\".com"} << 12;
        QTest::newRow("& in the host")
            << mail + QStringList{"email=me@example.com", "host=mail.ex&ample.com"} << 12;
        // The password "a b" would fail check 10, but the address "me" has no at sign and fails
        // check 8 first.
        QTest::newRow("address form before the password's characters")
            << QStringList{"server", "password=a b", "random=Algebra",
                           "mail",   "email=me",     "host=mail.example.com"}
            << 8;
        // Here the address has its at sign, so 8 passes and both entries hold an ampersand; the
        // password's check, 10, comes before the address's, 11.
        QTest::newRow("password's characters before the address's")
            << QStringList{"server", "password=a&b",  "random=Algebra",
                           "mail",   "email=a&b@c.d", "host=mail.example.com"}
            << 10;
        QTest::newRow("password with an inner blank")
            << QStringList{"server", "password=se cret", "random=Algebra"} << 10;
        QTest::newRow("password with a double quote")
            << QStringList{"server", "password=se\"cret", "random=Algebra"} << 10;
        QTest::newRow("password with =")
            << QStringList{"server", "password=a=b", "selected=Algebra"} << 10;
        QTest::newRow("password with &")
            << QStringList{"server", "password=a&b", "random=Algebra"} << 10;
    }
    void createChecksInOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, check);
        WizardDriver d(kBank);
        d.perform(steps);
        // A failed check inside perform returns only from perform. Without this test the slot
        // would go on to press Create on a half-filled wizard and report misleading failures.
        if (QTest::currentTestFailed())
            return;
        // The author ends on the Headings page, so the page named by the check must come up.
        d.type("txtTitle", "My exam");
        // Read back from the box and not from the steps, so the later comparison also suits rows
        // that type no password.
        const QString password = d.text("txtPassword");
        d.press("cmdCreate");

        if (check == 0) {
            QVERIFY(d.t.prompt.shown.isEmpty());
            QCOMPARE(d.t.saveAs.filters.size(), 1);
            // The kind is read after the wizard has closed, which works because the driver still
            // holds the hidden dialog. It decides between the practice page's filter and the
            // server page's.
            QCOMPARE(d.t.saveAs.filters.first(), d.find<QRadioButton>("optClient")->isChecked()
                                                     ? kPracticePageFilter
                                                     : kAspFilter);
            QVERIFY(!d.w->isVisible());
            // The result is Accepted even though the chooser was cancelled: it tells that the
            // checks passed, not that a file was written.
            QCOMPARE(d.w->result(), int(QDialog::Accepted));
            return;
        }
        const Refusal& expected = kRefusals[check];
        QCOMPARE(d.t.prompt.shown.size(), 1);
        const ShownMessage& box = d.t.prompt.shown.first();
        QCOMPARE(box.text, expected.message);
        QCOMPARE(box.caption, kProgramTitle);
        QCOMPARE(box.icon, expected.icon);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        // For check 3 the named control is optRandom, so the wizard must go from Headings, index
        // 1, to Questions, index 2.
        QCOMPARE(d.tabs()->currentIndex(), d.pageOf(expected.page));
        if (expected.focus) {
            QWidget* focus = d.find(expected.focus);
            QVERIFY(focus->isEnabled());
            // Focus can settle only after pending events have run, so the comparison is retried
            // for a while before it fails.
            QTRY_COMPARE(QApplication::focusWidget(), focus);
        }
        QVERIFY(d.w->isVisible());
        QVERIFY(d.t.saveAs.filters.isEmpty());
        QCOMPARE(d.text("txtTitle"), QString("My exam"));
        QCOMPARE(d.text("txtPassword"), password);
    }

    // Cancelling the file name writes nothing and still closes the wizard; the selection ran.
    void cancelledSaveAsWritesNothingAndCloses_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("filter");
        QTest::newRow("practice quiz")
            << QStringList{"client", "selected=Biology"} << kPracticePageFilter;
        QTest::newRow("server exam")
            << QStringList{"server", "password=secret", "selected=Biology"} << kAspFilter;
    }
    void cancelledSaveAsWritesNothingAndCloses()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, filter);
        WizardDriver d(kBank);
        d.perform(steps);
        d.press("cmdCreate");
        QCOMPARE(d.t.saveAs.filters, QStringList{filter});
        QVERIFY(d.t.prompt.shown.isEmpty());
        QVERIFY(pagesIn(d.t.folder.path()).isEmpty());
        QVERIFY(!d.w->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        // Biology has one marked question out of two, so this single row shows both that unmarked
        // questions are left out and that the selection is stored before the file name is asked
        // for.
        QCOMPARE(columnOf(*d.db, "SELECT * FROM OUT_BIN", "QUESTION"),
                 QStringList{"Biology question 1"});
    }

    // With no question marked, "All Available Categories" finds nothing: the selection's box,
    // then the generator's on the empty exam, and the wizard closes.
    void anEmptySelectionIsReportedAndTheWizardCloses()
    {
        WizardDriver d({{"Algebra", questions("Algebra", 2, 0)}});
        d.perform({"client", "selected=All Available Categories"});
        // A usable path is set up in advance, so the missing file at the end is due to the empty
        // exam and not to a cancelled chooser.
        const QString path = d.t.folder.filePath("quiz.htm");
        d.t.saveAs.choose(path);
        d.press("cmdCreate");
        QCOMPARE(d.t.prompt.shown.size(), 2);
        QVERIFY(d.t.prompt.shown[0].text.startsWith("3021 "));
        QCOMPARE(d.t.prompt.shown[0].caption, kCriticalCaption);
        QCOMPARE(d.t.prompt.shown[1].caption, kCriticalCaption);
        QVERIFY(d.t.prompt.shown[1].text.contains("3021"));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!d.w->isVisible());
    }

    // A page saved under the bank's name, or through a link to it, is refused with the
    // generator's box; the bank stays byte for byte as it was when the file was chosen.
    void aPageOverTheBankIsRefused_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("how");
        QTest::newRow("practice quiz, by name")
            << QStringList{"client", "random=Algebra"} << "name";
        QTest::newRow("practice quiz, hard link")
            << QStringList{"client", "random=Algebra"} << "hard link";
        QTest::newRow("server exam, symbolic link")
            << QStringList{"server", "password=secret", "random=Algebra"} << "symbolic link";
    }
    void aPageOverTheBankIsRefused()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, how);
        WizardDriver d(kBank);
        BankWatchingSaveAs saveAs;
        // Both paths start as the bank itself, which is the whole of the "name" case; the two link
        // cases then replace only `path`.
        saveAs.bank = saveAs.path = d.t.folder.filePath("data.mdb");
        // The assignment inside the call points `path` at the new link, so the chooser later
        // answers with a name that differs from the bank's but leads to the same file.
        if (how == "hard link")
            QVERIFY(hardLink(saveAs.bank, saveAs.path = d.t.folder.filePath("quiz.htm")));
        if (how == "symbolic link")
            QVERIFY(QFile::link(saveAs.bank, saveAs.path = d.t.folder.filePath("exam.asp")));
        // The values are given by position. Only the Save As chooser is replaced; everything else
        // is the driver's own, so its recorders still see the boxes shown.
        Platform platform{
            d.t.prompt,           saveAs,       d.t.open,  d.t.progress, d.t.addresses,
            d.t.printer,          d.t.settings, d.t.clock, d.t.random,   d.t.platform.bankFolder,
            d.t.platform.helpSite};
        // The wizard must be opened on this platform before the steps run, or the entries would go
        // to one that still uses the driver's own chooser.
        d.open(platform);
        d.perform(steps);
        d.press("cmdCreate");
        QCOMPARE(d.t.prompt.shown.size(), 1);
        // The box quotes the path the author chose, so in the link cases it names the link and
        // adds data.mdb to say what lies behind it.
        QCOMPARE(d.t.prompt.shown[0].text,
                 QString("A critical error has occurred\r75 Path/File access error: '%1' is the "
                         "question bank (data.mdb); nothing was written. Choose another file.")
                     .arg(saveAs.path));
        QCOMPARE(d.t.prompt.shown[0].caption, kCriticalCaption);
        QVERIFY(!saveAs.bankWhenAsked.isEmpty());
        QFile bank(saveAs.bank);
        QVERIFY(bank.open(QIODevice::ReadOnly));
        QCOMPARE(bank.readAll(), saveAs.bankWhenAsked);
        // Three Algebra and two Biology questions. Reading them through the open database shows
        // that the bank can still be queried, beyond its bytes being equal.
        QCOMPARE(countOf(*d.db, "SELECT * FROM QUESTIONS"), 5);
    }

    void busyPointerWhileTheExamIsMade()
    {
        WizardDriver d(kBank);
        WatchingSaveAs saveAs;
        Platform platform{
            d.t.prompt,           saveAs,       d.t.open,  d.t.progress, d.t.addresses,
            d.t.printer,          d.t.settings, d.t.clock, d.t.random,   d.t.platform.bankFolder,
            d.t.platform.helpSite};
        d.open(platform);
        // Taken after open, so that it is the wizard using this chooser, and before Create, which
        // makes the chooser read its pointer.
        saveAs.window = d.w.get();
        d.perform({"client", "random=Algebra"});
        QCOMPARE(d.w->cursor().shape(), Qt::ArrowCursor);
        d.press("cmdCreate");
        QCOMPARE(saveAs.asked, 1);
        QVERIFY(saveAs.busyWhenAsked);
        // The arrow must be back even though the author cancelled and the wizard has closed, so
        // the busy pointer is undone on this path too.
        QCOMPARE(d.w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!d.w->isVisible());
    }
};

// Supplies a main with a QApplication, which must exist before the slots create any widget.
QTEST_MAIN(TestExamWizard)
#include "tst_exam_wizard.moc"
