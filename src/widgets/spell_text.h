#pragma once

#include "widgets/editable_text.h"

#include <QPlainTextEdit>

class QMenu;

namespace examora
{

class SpellHighlighter;
class Spelling;

// The text box of the record windows: plain text whose line breaks read back as CR LF, with a
// maximum length counted as the store counts the text (whole characters, a line break as two).
// Single-line boxes ignore Enter. It checks spelling as the user types (with the program's
// shared checker unless given another): misspelt words are underlined, and the context menu
// offers their suggestions and "Add to Dictionary".
class SpellText : public QPlainTextEdit, public EditableText
{
    Q_OBJECT
    // The text as the windows show and write it back (line breaks as CR LF).
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit SpellText(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString selectedText() const override;
    void replaceSelection(const QString& text) override;

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    // The length of text() as the store counts it.
    int textLength() const;
    bool isMultiLine() const { return multiLine_; }
    void setMultiLine(bool multiLine);

    Spelling* spelling() const;
    // Null turns checking off.
    void setSpelling(Spelling* spelling);
    // The context menu for a click at `position` in the text (the caller owns it): the editor's
    // own, with the spelling actions of a misspelt word there at the top.
    QMenu* createContextMenu(int position);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void enforceMaxLength(int position, int added);

    SpellHighlighter* highlighter_;
    int maxLength_ = 0; // 0: no limit
    bool multiLine_ = true;
    bool trimming_ = false;
};

// Converts the editor's own paragraph breaks into CR LF, keeping every other character.
QString withCrLf(const QString& raw);

} // namespace examora
