#include "core/interchange/html_text.h"

#include <algorithm>

namespace examora
{

namespace
{

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The blanks that separate a tag's name and attributes.
bool isTagBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

QString lowerAscii(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

const ActiveElement* activeElement(const QString& name)
{
    for (const ActiveElement& e : kActiveElements)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

// The named references a text may hold that matter here: the markup's own characters, blanks,
// and what may spell out an address's scheme.
struct NamedReference {
    const char* name;
    char16_t character;
};
constexpr NamedReference kNamedReferences[] = {
    {"amp", u'&'},    {"lt", u'<'},       {"gt", u'>'},     {"quot", u'"'},     {"apos", u'\''},
    {"nbsp", 0xA0},   {"colon", u':'},    {"Tab", u'\t'},   {"NewLine", u'\n'}, {"ensp", 0x2002},
    {"emsp", 0x2003}, {"thinsp", 0x2009}, {"zwnj", 0x200C}, {"zwj", 0x200D},    {"lpar", u'('},
    {"rpar", u')'},   {"sol", u'/'},      {"bsol", u'\\'},  {"period", u'.'},   {"comma", u','},
    {"semi", u';'},   {"excl", u'!'},     {"num", u'#'},    {"equals", u'='},
};

// Tells whether a student sees the character.
bool isInvisible(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || (u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF;
}

// The elements that show something without any text of their own.
constexpr const char* kShownElements[] = {"img",      "svg",      "math",  "video",  "audio",
                                          "canvas",   "picture",  "input", "select", "meter",
                                          "progress", "textarea", "hr"};
// Raw text a student never sees.
constexpr const char* kHiddenRawText[] = {"script",  "style",    "title", "noscript",
                                          "noembed", "noframes", "iframe"};

template <size_t N> bool among(const QString& name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == QLatin1String(n); });
}

bool holdsRawText(const QString& name)
{
    const ActiveElement* e = activeElement(name);
    return e && e->rawText;
}

// The active scheme an address starts with, read as the browser reads it before it looks at
// the scheme: leading blanks and control characters left out, tabs and line breaks dropped
// wherever they are. Null for any other address.
const char* activeScheme(const QString& value)
{
    QString address;
    for (QChar c : value)
        if (c.unicode() > 0x20 || !address.isEmpty())
            if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                address += c;
    for (const char* scheme : kActiveSchemes)
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return scheme;
    return nullptr;
}

void noteOnce(QStringList& list, const QString& what)
{
    if (!list.contains(what))
        list << what;
}

// One pass over the text; a pass may join what it left into new markup ("<scr<b>ipt>"), so
// the caller passes again until nothing changes.
QString removeOnce(const QString& text, QStringList& removed)
{
    QString out;
    out.reserve(text.size());
    HtmlTags tags(text);
    HtmlTag tag;
    qsizetype copied = 0;
    while (tags.next(tag)) {
        out += QStringView(text).sliced(copied, tag.begin - copied);
        copied = tag.end;
        if (tag.kind == HtmlTag::Kind::CData) {
            noteOnce(removed, QStringLiteral("<![CDATA["));
            continue;
        }
        if (tag.kind == HtmlTag::Kind::Comment) {
            out += QStringView(text).sliced(tag.begin, tag.end - tag.begin);
            continue;
        }
        if (const ActiveElement* active = activeElement(tag.name)) {
            noteOnce(removed, QLatin1Char('<') + tag.name + QLatin1Char('>'));
            // "<script/>" opens raw text all the same.
            if (tag.kind == HtmlTag::Kind::Start && active->rawText) {
                tags.skipRawText(tag.name);
                copied = tags.position();
            }
            continue;
        }
        if (tag.kind == HtmlTag::Kind::End) {
            out += QStringView(text).sliced(tag.begin, tag.end - tag.begin);
            continue;
        }
        // A start tag: its name and the attributes that stay, each as written.
        std::vector<const HtmlTag::Attribute*> kept;
        for (const HtmlTag::Attribute& a : tag.attributes) {
            if (a.name.startsWith(QLatin1String(kEventAttributePrefix))) {
                noteOnce(removed, a.name);
            } else if (const char* scheme = activeScheme(a.value)) {
                noteOnce(removed, QStringLiteral("a %1 address").arg(QLatin1String(scheme)));
            } else {
                kept.push_back(&a);
            }
        }
        if (kept.size() == tag.attributes.size()) {
            out += QStringView(text).sliced(tag.begin, tag.end - tag.begin);
            continue;
        }
        out += QStringView(text).sliced(tag.begin, 1 + tag.name.size()); // "<" and the name
        for (const HtmlTag::Attribute* a : kept) {
            out += QLatin1Char(' ');
            out += QStringView(text).sliced(a->begin, a->end - a->begin);
        }
        if (tag.selfClosing)
            out += QLatin1Char('/');
        if (tag.closed)
            out += QLatin1Char('>');
    }
    out += QStringView(text).sliced(copied);
    return out;
}

} // namespace

bool HtmlTags::next(HtmlTag& tag)
{
    const qsizetype size = text_.size();
    while (at_ < size) {
        const qsizetype lt = text_.indexOf(QLatin1Char('<'), at_);
        if (lt < 0 || lt + 1 >= size) {
            at_ = size;
            return false;
        }
        const QChar c = text_[lt + 1];
        tag = HtmlTag();
        tag.begin = lt;
        const auto endAt = [&](qsizetype end) {
            tag.end = end < 0 ? size : end;
            tag.closed = end >= 0;
            at_ = tag.end;
            return true;
        };
        if (c == QLatin1Char('!')) {
            tag.kind = HtmlTag::Kind::Comment;
            const QStringView rest = text_.sliced(lt);
            if (rest.startsWith(QLatin1String("<!--"))) {
                // "<!-->" and "<!--->" end at once; else "-->" or "--!>" ends it.
                const qsizetype dashes = text_.indexOf(QLatin1String("-->"), lt + 2);
                const qsizetype bang = text_.indexOf(QLatin1String("--!>"), lt + 4);
                if (dashes < 0 && bang < 0)
                    return endAt(-1);
                if (bang >= 0 && (dashes < 0 || bang < dashes))
                    return endAt(bang + 4);
                return endAt(dashes + 3);
            }
            if (rest.startsWith(QLatin1String("<![CDATA["))) {
                // The browser ends it at "]]>" inside <svg> and <math>, at the first ">"
                // elsewhere: this takes in both.
                tag.kind = HtmlTag::Kind::CData;
                const qsizetype gt = text_.indexOf(QLatin1Char('>'), lt + 9);
                const qsizetype close = text_.indexOf(QLatin1String("]]>"), lt + 9);
                if (gt < 0 || close < 0)
                    return endAt(-1);
                return endAt(std::max(gt + 1, close + 3));
            }
            const qsizetype gt = text_.indexOf(QLatin1Char('>'), lt + 2);
            return endAt(gt < 0 ? -1 : gt + 1);
        }
        if (c == QLatin1Char('?')) {
            tag.kind = HtmlTag::Kind::Comment;
            const qsizetype gt = text_.indexOf(QLatin1Char('>'), lt + 2);
            return endAt(gt < 0 ? -1 : gt + 1);
        }
        if (c == QLatin1Char('/')) {
            if (lt + 2 >= size) {
                at_ = size;
                return false;
            }
            if (!isAsciiLetter(text_[lt + 2])) {
                // "</>" is dropped, "</ ...>" read as a comment.
                tag.kind = HtmlTag::Kind::Comment;
                const qsizetype gt = text_.indexOf(QLatin1Char('>'), lt + 2);
                return endAt(gt < 0 ? -1 : gt + 1);
            }
            tag.kind = HtmlTag::Kind::End;
            at_ = lt + 2;
            return readTag(tag);
        }
        if (isAsciiLetter(c)) {
            at_ = lt + 1;
            return readTag(tag);
        }
        at_ = lt + 1; // a "<" of the text
    }
    return false;
}

bool HtmlTags::readTag(HtmlTag& tag)
{
    const qsizetype size = text_.size();
    qsizetype i = at_;
    while (i < size && !isTagBlank(text_[i]) && text_[i] != QLatin1Char('/') &&
           text_[i] != QLatin1Char('>'))
        ++i;
    tag.name = lowerAscii(text_.sliced(at_, i - at_));
    const auto finish = [&](qsizetype end, bool closed) {
        tag.end = end;
        tag.closed = closed;
        at_ = end;
        return true;
    };
    for (;;) {
        while (i < size && (isTagBlank(text_[i]) || text_[i] == QLatin1Char('/'))) {
            if (text_[i] == QLatin1Char('/') && i + 1 < size && text_[i + 1] == QLatin1Char('>'))
                tag.selfClosing = true;
            ++i;
        }
        if (i >= size)
            return finish(size, false);
        if (text_[i] == QLatin1Char('>'))
            return finish(i + 1, true);
        // An attribute's name: its first character may be anything, even "=".
        HtmlTag::Attribute attribute;
        attribute.begin = i;
        ++i;
        while (i < size && !isTagBlank(text_[i]) && text_[i] != QLatin1Char('/') &&
               text_[i] != QLatin1Char('>') && text_[i] != QLatin1Char('='))
            ++i;
        attribute.name = lowerAscii(text_.sliced(attribute.begin, i - attribute.begin));
        attribute.end = i;
        qsizetype j = i;
        while (j < size && isTagBlank(text_[j]))
            ++j;
        if (j < size && text_[j] == QLatin1Char('=')) {
            ++j;
            while (j < size && isTagBlank(text_[j]))
                ++j;
            if (j < size && (text_[j] == QLatin1Char('"') || text_[j] == QLatin1Char('\''))) {
                const qsizetype close = text_.indexOf(text_[j], j + 1);
                if (close < 0) {
                    attribute.value = withReferencesRead(text_.sliced(j + 1));
                    attribute.end = size;
                    tag.attributes.push_back(attribute);
                    return finish(size, false);
                }
                attribute.value = withReferencesRead(text_.sliced(j + 1, close - j - 1));
                i = close + 1;
            } else {
                const qsizetype start = j;
                while (j < size && !isTagBlank(text_[j]) && text_[j] != QLatin1Char('>'))
                    ++j;
                attribute.value = withReferencesRead(text_.sliced(start, j - start));
                i = j;
            }
            attribute.end = i;
        }
        tag.attributes.push_back(attribute);
    }
}

void HtmlTags::skipRawText(const QString& name)
{
    const qsizetype size = text_.size();
    if (name == QLatin1String("plaintext")) {
        at_ = size;
        return;
    }
    for (qsizetype i = text_.indexOf(QLatin1String("</"), at_); i >= 0;
         i = text_.indexOf(QLatin1String("</"), i + 2)) {
        const qsizetype after = i + 2 + name.size();
        if (after <= size &&
            text_.sliced(i + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
            (after == size || isTagBlank(text_[after]) || text_[after] == QLatin1Char('/') ||
             text_[after] == QLatin1Char('>'))) {
            at_ = i;
            return;
        }
    }
    at_ = size;
}

QString withReferencesRead(QStringView text)
{
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('#')) {
            // &#233; &#xE9;, the semicolon optional as the browser has it.
            const bool hex = i + 2 < text.size() &&
                             (text[i + 2] == QLatin1Char('x') || text[i + 2] == QLatin1Char('X'));
            qsizetype j = i + (hex ? 3 : 2);
            char32_t value = 0;
            bool any = false;
            for (; j < text.size(); ++j) {
                const char16_t d = text[j].unicode();
                int v = -1;
                if (d >= u'0' && d <= u'9')
                    v = d - u'0';
                else if (hex && d >= u'a' && d <= u'f')
                    v = d - u'a' + 10;
                else if (hex && d >= u'A' && d <= u'F')
                    v = d - u'A' + 10;
                if (v < 0)
                    break;
                any = true;
                value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(v), 0x110000);
            }
            if (!any) {
                out += text[i];
                continue;
            }
            if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                value = 0xFFFD;
            out += QString::fromUcs4(&value, 1);
            i = j < text.size() && text[j] == QLatin1Char(';') ? j : j - 1;
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        bool read = false;
        if (semi > i + 1 && semi - i <= 12) {
            const QStringView name = text.sliced(i + 1, semi - i - 1);
            for (const NamedReference& r : kNamedReferences)
                if (name == QLatin1String(r.name)) {
                    out += QChar(r.character);
                    i = semi;
                    read = true;
                    break;
                }
        }
        if (!read)
            out += text[i];
    }
    return out;
}

QString withoutActiveContent(const QString& text, QStringList& removed)
{
    if (!text.contains(QLatin1Char('<')))
        return text;
    QString current = text;
    // Each pass that changes the text makes it shorter; a text that still changes after a few
    // is built to hide markup, and goes as plain text.
    for (int pass = 0; pass < 8; ++pass) {
        QString next = removeOnce(current, removed);
        if (next == current)
            return current;
        current = std::move(next);
    }
    current.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return current;
}

bool showsNothing(const QString& text)
{
    // A reference it does not read stays as written, and so shows.
    const auto blank = [](QStringView part) {
        const QString read = withReferencesRead(part);
        return std::all_of(read.begin(), read.end(), isInvisible);
    };
    HtmlTags tags(text);
    HtmlTag tag;
    qsizetype copied = 0;
    while (tags.next(tag)) {
        if (!blank(QStringView(text).sliced(copied, tag.begin - copied)))
            return false;
        copied = tag.end;
        if (tag.kind != HtmlTag::Kind::Start)
            continue;
        if (among(tag.name, kShownElements))
            return false;
        if (holdsRawText(tag.name)) {
            tags.skipRawText(tag.name);
            if (!among(tag.name, kHiddenRawText) &&
                !blank(QStringView(text).sliced(copied, tags.position() - copied)))
                return false;
            copied = tags.position();
        }
    }
    return blank(QStringView(text).sliced(copied));
}

} // namespace examora
