/*
 * Packs a page of results into one UTF-8 buffer: add sends each text through keep, which appends
 * the bytes and hands back a span, and stored decodes a span again on request. Types go through
 * typeOf instead, so a row holds only an index into types_. Row arguments must stay below size().
 */
#include "core/search/found_rows.h"

namespace examora
{

void FoundRows::reserve(size_t rows)
{
    rows_.reserve(rows);
    // A question and its category's name take about this much.
    texts_.reserve(qsizetype(rows) * 160);
}

QString FoundRows::text(size_t row) const
{
    QString text = orEmpty(stored(rows_[row].text));
    // Each break character is replaced one for one, so a CR LF pair becomes two blanks.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

FoundQuestion FoundRows::question(size_t row) const
{
    FoundQuestion found;
    found.id = id(row);
    found.categoryKey = categoryKey(row);
    found.category = category(row);
    found.type = type(row);
    found.text = text(row);
    return found;
}

FoundRows::Span FoundRows::keep(std::optional<QByteArrayView> utf8)
{
    if (!utf8)
        return {};
    // The span is an offset, not a pointer, so it outlives a reallocation by append. With 10 bytes
    // held, a text of 5 gets {10, 5}; an empty text gets length 0 and stays distinct from none.
    const Span span{texts_.size(), utf8->size()};
    texts_.append(utf8->data(), utf8->size());
    return span;
}

Text FoundRows::stored(Span span) const
{
    if (span.length < 0)
        return std::nullopt;
    return QString::fromUtf8(texts_.constData() + span.start, span.length);
}

int FoundRows::typeOf(std::optional<QByteArrayView> utf8)
{
    for (size_t i = 0; i < typeUtf8_.size(); ++i) {
        const std::optional<QByteArray>& known = typeUtf8_[i];
        // None matches only none, and only present values are dereferenced; they are compared byte
        // for byte, so letter case matters.
        if (known.has_value() == utf8.has_value() && (!utf8 || QByteArrayView(*known) == *utf8))
            return int(i);
    }
    typeUtf8_.push_back(utf8 ? std::optional<QByteArray>(utf8->toByteArray()) : std::nullopt);
    types_.push_back(utf8 ? Text(QString::fromUtf8(*utf8)) : Text());
    return int(types_.size() - 1);
}

void FoundRows::add(qint64 id, int categoryKey, std::optional<QByteArrayView> category,
                    std::optional<QByteArrayView> type, std::optional<QByteArrayView> text)
{
    const int typeIndex = typeOf(type);
    const Span categorySpan = keep(category);
    rows_.push_back({id, categoryKey, typeIndex, categorySpan, keep(text)});
}

} // namespace examora
