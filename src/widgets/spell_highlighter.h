#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>

namespace examora
{

class Spelling;

// Underlines the misspelt words of a document. Qt calls it for each paragraph whose text
// changed, so a keystroke re-checks one paragraph only. It changes formats alone: the text, the
// selection and the undo history stay as they are.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SpellHighlighter(QTextDocument* document, Spelling* spelling);

    Spelling* spelling() const { return spelling_; }
    // Null stops checking and takes the marks away.
    void setSpelling(Spelling* spelling);

    static QTextCharFormat misspeltFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    // Checks again the paragraphs that hold the word, now that it is accepted.
    void recheckWord(const QString& word);
    // Checks the paragraphs from `from` up to `to` (not included) again.
    void recheck(QTextBlock from, const QTextBlock& to);

    QPointer<Spelling> spelling_;
    QMetaObject::Connection added_;
};

} // namespace examora
