/*
 * Prepares a data file holding one category, adds questions to it and runs the question editor on
 * it. The chosen category reaches the editor through the Counter and Category settings, which is
 * why open writes both before load builds the form. reopen depends on those settings still
 * standing.
 */
#include "editor_fixture.h"

#include <QApplication>
#include <QTest>

namespace examora::test
{

EditorFixture::EditorFixture()
{
    makeDataFile(tp.folder.path());
    db = openBank(tp.folder.path());
    key = addCategory(*db, QStringLiteral("Biology"));
}

EditorFixture::~EditorFixture()
{
    // The editor was built on *db, so it goes before the database.
    editor.reset();
    db.reset();
}

QString EditorFixture::add(const QVariantMap& row, int category)
{
    addQuestion(*db, category ? category : key, row);
    return row.value("QUESTION").toString();
}

void EditorFixture::addNumbered(int n)
{
    for (int i = 1; i <= n; ++i)
        add(questionRow(QStringLiteral("Q%1").arg(i)));
}

FrmQuestion& EditorFixture::open(int category, const QString& caption)
{
    tp.settings.write(QStringLiteral("Counter"), QString::number(category ? category : key));
    tp.settings.write(QStringLiteral("Category"), caption);
    return load();
}

FrmQuestion& EditorFixture::reopen()
{
    // OK writes the shown question back before the new editor reads the bank.
    click("cmdOk");
    return load();
}

FrmQuestion& EditorFixture::load()
{
    editor = std::make_unique<FrmQuestion>(tp.platform, *db);
    // The assignment above deleted the previous form, so window must be moved to the new one.
    window = editor.get();
    editor->Form_Load();
    showActive(editor.get());
    return *editor;
}

QStringList EditorFixture::stored(const QString& column, int category) const
{
    // A write-back sets MODIFIED, so the question written last comes last.
    return columnOf(*db,
                    QStringLiteral("select * from questions where cat_key = %1 ORDER BY MODIFIED")
                        .arg(category ? category : key),
                    column);
}

QStringList EditorFixture::messages() const
{
    QStringList texts;
    for (const ShownMessage& m : tp.prompt.shown)
        texts << m.text;
    return texts;
}

} // namespace examora::test
