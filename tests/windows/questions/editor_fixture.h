#pragma once

// A question bank with one category, the scripted desktop services and the question editor
// opened on it, with the controls found by their names as a teacher sees them.

#include "bank.h"
#include "rows.h"
#include "scripted_platform.h"

#include "widgets/spell_text.h"
#include "windows/questions/frmQuestion.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace examora::test
{

struct EditorFixture {
    EditorFixture();
    ~EditorFixture();

    TestPlatform tp;
    std::unique_ptr<Database> db;
    int key = 0; // the category "Biology"
    std::unique_ptr<FrmQuestion> editor;

    // Adds a question to "Biology" (or to `category`) and returns its text.
    QString add(const QVariantMap& row, int category = 0);
    // Adds questions "Q1" ... "Qn" of type MC with answer A.
    void addNumbered(int n);

    // Stores Counter and Category as the main window does, then loads and shows the editor.
    FrmQuestion& open(int category = 0, const QString& caption = QStringLiteral("Biology"));
    // Presses OK, then opens a fresh editor on the same category.
    FrmQuestion& reopen();
    // A fresh editor on the settings as they stand, shown and active.
    FrmQuestion& load();

    template <typename T> T* find(const char* name) const
    {
        T* w = editor->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    SpellText* box(const char* name) const { return find<SpellText>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QCheckBox* check(const char* name) const { return find<QCheckBox>(name); }
    QRadioButton* option(const char* name) const { return find<QRadioButton>(name); }
    QAction* action(const char* name) const { return find<QAction>(name); }
    QString label() const { return find<QLabel>("lblEntry")->text(); }

    // A person's mouse click on a button, a check box or an option button.
    void click(const char* name) const;
    void tick(const char* name) const;
    void choose(const char* option) const;
    // Replaces a box's text by typing; "\n" in `keys` is the Enter key.
    void type(const char* name, const QString& keys) const;
    void trigger(const char* action) const;

    // A column of the category's questions in the editor's order, as the store holds them.
    QStringList stored(const QString& column, int category = 0) const;
    // The messages shown so far.
    QStringList messages() const;
};

} // namespace examora::test
