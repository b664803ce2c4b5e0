/*
 * Finds the misspelt word at a document position and puts its corrections at the top of a context
 * menu. The word is looked up within its paragraph, then its span is turned into document
 * positions, which the menu actions keep by value. An action therefore runs long after this code
 * has returned and checks the text again before it changes anything.
 */
#include "widgets/spell_menu.h"

#include "widgets/spell_text.h"
#include "widgets/spelling.h"
#include "widgets/spelling_words.h"
#include "widgets/text_length.h"

#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace examora
{

namespace
{

constexpr int kMostSuggestions = 6;
// Hunspell takes long over suggestions for a very long word, and there is little to suggest.
constexpr int kLongestWordToSuggestFor = 100;

// The word between `start` and `end` of the document, replaced by `replacement` when the text
// there is still `word`.
void replaceWord(SpellText* box, int start, int end, const QString& word,
                 const QString& replacement)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // The text may have changed while the menu was open, so stale positions must not overwrite
    // other words.
    if (cursor.selectedText() == word)
        cursor.insertText(replacement);
}

QString asCaption(QString text)
{
    // A single & in a menu caption marks a shortcut key and would not be shown; doubled, it
    // appears as typed.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void addSpellingActions(QMenu& menu, SpellText& box, int position)
{
    Spelling* spelling = box.spelling();
    const QTextBlock block = box.document()->findBlock(position);
    if (!spelling || !block.isValid())
        return;
    const QString text = block.text();
    const auto span = wordAt(text, position - block.position());
    if (!span)
        return;
    const QString word = text.sliced(span->start, span->length);
    if (!spelling->isMisspelt(word))
        return;

    // Everything goes in before the action that was first, so the entries appear in the order they
    // are added. In an empty menu this is null, and insertAction then appends.
    QAction* before = menu.actions().value(0);
    const auto add = [&](QAction* action) { menu.insertAction(before, action); };
    const int start = block.position() + int(span->start);
    const int end = start + int(span->length);
    // A pointer, because [=] on the reference would try to copy the box itself.
    SpellText* target = &box;

    int offered = 0;
    if (characterCount(word) <= kLongestWordToSuggestFor) {
        // With a limit of 10 and 9 used, room is 1: a four-letter word may become five letters,
        // not six. -1 stands for no limit.
        const int room = box.maxLength() > 0 ? box.maxLength() - box.textLength() : -1;
        for (const QString& suggestion : spelling->suggestions(word)) {
            if (offered == kMostSuggestions)
                break;
            if (room >= 0 && characterCount(suggestion) - characterCount(word) > room)
                continue;
            auto* action = new QAction(asCaption(suggestion), &menu);
            // The data keeps the plain spelling, as the caption may hold doubled ampersands.
            action->setData(suggestion);
            QObject::connect(action, &QAction::triggered, target,
                             [=] { replaceWord(target, start, end, word, suggestion); });
            add(action);
            ++offered;
        }
    }
    if (offered == 0) {
        auto* none = new QAction(QObject::tr("(No Spelling Suggestions)"), &menu);
        none->setEnabled(false);
        add(none);
    }
    auto* addWord = new QAction(QObject::tr("Add to Dictionary"), &menu);
    QObject::connect(addWord, &QAction::triggered, spelling,
                     [spelling, word] { spelling->addWord(word); });
    add(addWord);
    if (before)
        menu.insertSeparator(before);
}

} // namespace examora
