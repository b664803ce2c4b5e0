#include "widgets/spell_highlighter.h"

#include "widgets/spelling.h"
#include "widgets/spelling_words.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace examora
{

SpellHighlighter::SpellHighlighter(QTextDocument* document, Spelling* spelling)
    : QSyntaxHighlighter(document)
{
    setSpelling(spelling);
}

void SpellHighlighter::setSpelling(Spelling* spelling)
{
    if (spelling == spelling_)
        return;
    disconnect(added_);
    spelling_ = spelling;
    if (spelling_)
        added_ = connect(spelling_, &Spelling::wordAdded, this, &SpellHighlighter::recheckWord);
    recheck(document()->begin(), document()->end());
}

QTextCharFormat SpellHighlighter::misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    if (!spelling_)
        return;
    static const QTextCharFormat misspelt = misspeltFormat();
    // An empty box asks nothing of a dictionary that may still be loading.
    for (const WordSpan& word : wordsToCheck(text))
        if (spelling_->isMisspelt(text.sliced(word.start, word.length)))
            setFormat(int(word.start), int(word.length), misspelt);
}

void SpellHighlighter::recheckWord(const QString& word)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (block.text().contains(word, Qt::CaseInsensitive))
            recheck(block, block.next());
}

void SpellHighlighter::recheck(QTextBlock from, const QTextBlock& to)
{
    // Qt re-highlights inside an edit block, whose end reports the document as changed although
    // only formats changed; the box's listeners (its text-changed signal above all) are kept out.
    const QSignalBlocker quiet(document());
    for (; from.isValid() && from != to; from = from.next())
        rehighlightBlock(from);
}

} // namespace examora
