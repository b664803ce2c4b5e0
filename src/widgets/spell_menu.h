#pragma once

class QMenu;

namespace examora
{

class SpellText;

// Puts the spelling actions for the word at `position` of the box's text at the top of `menu`:
// the suggestions that keep the text within the box's maximum length, then "Add to
// Dictionary". Nothing is added for a word spelt right or when the box checks no spelling.
void addSpellingActions(QMenu& menu, SpellText& box, int position);

} // namespace examora
