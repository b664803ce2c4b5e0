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
    click("cmdOk");
    return load();
}

FrmQuestion& EditorFixture::load()
{
    editor = std::make_unique<FrmQuestion>(tp.platform, *db);
    editor->Form_Load();
    editor->show();
    editor->activateWindow();
    if (!QTest::qWaitForWindowActive(editor.get()))
        qWarning("the editor did not become the active window");
    return *editor;
}

void EditorFixture::click(const char* name) const
{
    QTest::mouseClick(button(name), Qt::LeftButton);
}

void EditorFixture::tick(const char* name) const
{
    QCheckBox* c = check(name);
    // On the box itself: the clickable part of a check box is its indicator and caption.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

void EditorFixture::choose(const char* name) const
{
    QRadioButton* o = option(name);
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
}

void EditorFixture::type(const char* name, const QString& keys) const
{
    SpellText* b = box(name);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
    const QStringList lines = keys.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(b, Qt::Key_Return);
        QTest::keyClicks(b, lines[i]);
    }
}

void EditorFixture::trigger(const char* name) const
{
    action(name)->trigger();
}

QStringList EditorFixture::stored(const QString& column, int category) const
{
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
