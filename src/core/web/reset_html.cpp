/*
 * Builds the names that one question's script variables, anchors and option groups carry. A single
 * ElementNames is refilled for each question number, and a name is assembled in place from prefix,
 * digits and suffix, so a view taken earlier shows the new text after the next call.
 */
#include "core/web/reset_html.h"

#include <cstdio>
#include <cstring>

namespace examora
{

void ElementName::set(QLatin1StringView prefix, QLatin1StringView digits, QLatin1StringView suffix)
{
    size_ = 0;
    for (QLatin1StringView part : {prefix, digits, suffix}) {
        // An empty part may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (part.isEmpty())
            continue;
        // Nothing checks the room: the parts must fit the 32 bytes of text_. The longest name made
        // here, "answer" and 19 digits, takes 25.
        std::memcpy(text_ + size_, part.data(), size_t(part.size()));
        size_ += part.size();
    }
}

const ElementName& ElementNames::choice(int response) const
{
    switch (response) {
    case 0:
        return aaa;
    case 1:
        return aab;
    case 2:
        return aac;
    case 3:
        return aad;
    default:
        return aae;
    }
}

void reset_html(ElementNames& names, qint64 counter)
{
    // No upper limit: questions past 100 sharing the names of question 100 would be graded,
    // chosen and linked as one.
    if (counter < 1)
        return;
    char buffer[24];
    const int length =
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(counter));
    const QLatin1StringView n(buffer, length);
    using namespace Qt::Literals::StringLiterals;
    names.answer.set("answer"_L1, n);
    names.aa.set("aa"_L1, n);
    names.aaa.set("aa"_L1, n, "a"_L1);
    names.aab.set("aa"_L1, n, "b"_L1);
    names.aac.set("aa"_L1, n, "c"_L1);
    names.aad.set("aa"_L1, n, "d"_L1);
    names.aae.set("aa"_L1, n, "e"_L1);
    names.missed.set({}, n, ", "_L1);
    names.q.set("q"_L1, n);
    names.m.set("m"_L1, n);
    names.hashM.set("#m"_L1, n);
}

} // namespace examora
