#pragma once

// A question bank with one category, the scripted desktop services and the question editor
// opened on it, with the controls found by their names as a teacher sees them.

#include "bank.h"
#include "rows.h"
#include "scripted_platform.h"

#include "window_driver.h"
#include "windows/questions/frmQuestion.h"

#include <memory>

namespace examora::test
{

struct EditorFixture : WindowDriver {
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

    QString label() const { return text("lblEntry"); }

    // A column of the category's questions in the editor's order, as the store holds them.
    QStringList stored(const QString& column, int category = 0) const;
    // The messages shown so far.
    QStringList messages() const;
};

} // namespace examora::test
