/*
 * Splits HTML text into tags, comments and plain runs much as a browser does, and uses that split
 * to take active content out of a text and to tell whether a text shows anything at all. HtmlTags
 * is a cursor over the text: next() moves it past one piece of markup, and skipRawText() must
 * follow at once when a start tag opens raw text, or that text would be read as tags. Attribute
 * values come with their character references read, while offsets point into the source, so checks
 * see the meaning and copies keep the written form. withoutActiveContent() repeats its removal
 * pass until nothing changes.
 */
#include "core/interchange/html_text.h"

#include <algorithm>
#include <cstring>

namespace examora
{

namespace
{

// Only ASCII letters open a tag in HTML, so QChar::isLetter() would be too wide: "<é" is plain
// text.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The blanks that separate a tag's name and attributes.
bool isTagBlank(QChar c)
{
    // QChar::isSpace() would also accept the no-break space and the vertical tab, which HTML
    // treats as part of a name.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

// Changes A to Z alone, so the result has the length of the source; removeOnce() counts on that
// when it copies a name from the text by its size. A full Unicode lowering can change the length.
QString lowerAscii(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

// The comparison is exact, so the name must already be in lower case, as readTag() delivers it.
// Returns a pointer into the table, or null for an element that is not listed.
const ActiveElement* activeElement(const QString& name)
{
    for (const ActiveElement& e : kActiveElements)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

// The named character references of HTML 4 and the few of HTML 5 that can spell out an address's
// scheme (&colon; &Tab; &NewLine; ...), sorted by name as strcmp orders them.
struct NamedReference {
    // Without the "&" and the ";". Case matters: "Dagger" and "dagger" are different characters.
    const char* name;
    // One UTF-16 unit is enough, as every entry lies below 0x10000.
    char16_t character;
};
// namedCharacter() searches this table by halves, so a new entry must go in at its strcmp place
// (capitals before small letters) or lookups may miss it. The longest name has 8 letters; one of
// more than 11 would also need the length limit in withReferencesRead() raised.
constexpr NamedReference kNamedReferences[] = {
    {"AElig", 0xC6},    {"Aacute", 0xC1},   {"Acirc", 0xC2},     {"Agrave", 0xC0},
    {"Alpha", 0x391},   {"Aring", 0xC5},    {"Atilde", 0xC3},    {"Auml", 0xC4},
    {"Beta", 0x392},    {"Ccedil", 0xC7},   {"Chi", 0x3A7},      {"Dagger", 0x2021},
    {"Delta", 0x394},   {"ETH", 0xD0},      {"Eacute", 0xC9},    {"Ecirc", 0xCA},
    {"Egrave", 0xC8},   {"Epsilon", 0x395}, {"Eta", 0x397},      {"Euml", 0xCB},
    {"Gamma", 0x393},   {"Iacute", 0xCD},   {"Icirc", 0xCE},     {"Igrave", 0xCC},
    {"Iota", 0x399},    {"Iuml", 0xCF},     {"Kappa", 0x39A},    {"Lambda", 0x39B},
    {"Mu", 0x39C},      {"NewLine", 0xA},   {"Ntilde", 0xD1},    {"Nu", 0x39D},
    {"OElig", 0x152},   {"Oacute", 0xD3},   {"Ocirc", 0xD4},     {"Ograve", 0xD2},
    {"Omega", 0x3A9},   {"Omicron", 0x39F}, {"Oslash", 0xD8},    {"Otilde", 0xD5},
    {"Ouml", 0xD6},     {"Phi", 0x3A6},     {"Pi", 0x3A0},       {"Prime", 0x2033},
    {"Psi", 0x3A8},     {"Rho", 0x3A1},     {"Scaron", 0x160},   {"Sigma", 0x3A3},
    {"THORN", 0xDE},    {"Tab", 0x9},       {"Tau", 0x3A4},      {"Theta", 0x398},
    {"Uacute", 0xDA},   {"Ucirc", 0xDB},    {"Ugrave", 0xD9},    {"Upsilon", 0x3A5},
    {"Uuml", 0xDC},     {"Xi", 0x39E},      {"Yacute", 0xDD},    {"Yuml", 0x178},
    {"Zeta", 0x396},    {"aacute", 0xE1},   {"acirc", 0xE2},     {"acute", 0xB4},
    {"aelig", 0xE6},    {"agrave", 0xE0},   {"alefsym", 0x2135}, {"alpha", 0x3B1},
    {"amp", 0x26},      {"and", 0x2227},    {"ang", 0x2220},     {"apos", 0x27},
    {"aring", 0xE5},    {"asymp", 0x2248},  {"atilde", 0xE3},    {"auml", 0xE4},
    {"bdquo", 0x201E},  {"beta", 0x3B2},    {"brvbar", 0xA6},    {"bsol", 0x5C},
    {"bull", 0x2022},   {"cap", 0x2229},    {"ccedil", 0xE7},    {"cedil", 0xB8},
    {"cent", 0xA2},     {"chi", 0x3C7},     {"circ", 0x2C6},     {"clubs", 0x2663},
    {"colon", 0x3A},    {"comma", 0x2C},    {"cong", 0x2245},    {"copy", 0xA9},
    {"crarr", 0x21B5},  {"cup", 0x222A},    {"curren", 0xA4},    {"dArr", 0x21D3},
    {"dagger", 0x2020}, {"darr", 0x2193},   {"deg", 0xB0},       {"delta", 0x3B4},
    {"diams", 0x2666},  {"divide", 0xF7},   {"eacute", 0xE9},    {"ecirc", 0xEA},
    {"egrave", 0xE8},   {"empty", 0x2205},  {"emsp", 0x2003},    {"ensp", 0x2002},
    {"epsilon", 0x3B5}, {"equals", 0x3D},   {"equiv", 0x2261},   {"eta", 0x3B7},
    {"eth", 0xF0},      {"euml", 0xEB},     {"euro", 0x20AC},    {"excl", 0x21},
    {"exist", 0x2203},  {"fnof", 0x192},    {"forall", 0x2200},  {"frac12", 0xBD},
    {"frac14", 0xBC},   {"frac34", 0xBE},   {"frasl", 0x2044},   {"gamma", 0x3B3},
    {"ge", 0x2265},     {"gt", 0x3E},       {"hArr", 0x21D4},    {"harr", 0x2194},
    {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED},    {"icirc", 0xEE},
    {"iexcl", 0xA1},    {"igrave", 0xEC},   {"image", 0x2111},   {"infin", 0x221E},
    {"int", 0x222B},    {"iota", 0x3B9},    {"iquest", 0xBF},    {"isin", 0x2208},
    {"iuml", 0xEF},     {"kappa", 0x3BA},   {"lArr", 0x21D0},    {"lambda", 0x3BB},
    {"lang", 0x2329},   {"laquo", 0xAB},    {"larr", 0x2190},    {"lceil", 0x2308},
    {"ldquo", 0x201C},  {"le", 0x2264},     {"lfloor", 0x230A},  {"lowast", 0x2217},
    {"loz", 0x25CA},    {"lpar", 0x28},     {"lrm", 0x200E},     {"lsaquo", 0x2039},
    {"lsquo", 0x2018},  {"lt", 0x3C},       {"macr", 0xAF},      {"mdash", 0x2014},
    {"micro", 0xB5},    {"middot", 0xB7},   {"minus", 0x2212},   {"mu", 0x3BC},
    {"nabla", 0x2207},  {"nbsp", 0xA0},     {"ndash", 0x2013},   {"ne", 0x2260},
    {"ni", 0x220B},     {"not", 0xAC},      {"notin", 0x2209},   {"nsub", 0x2284},
    {"ntilde", 0xF1},   {"nu", 0x3BD},      {"num", 0x23},       {"oacute", 0xF3},
    {"ocirc", 0xF4},    {"oelig", 0x153},   {"ograve", 0xF2},    {"oline", 0x203E},
    {"omega", 0x3C9},   {"omicron", 0x3BF}, {"oplus", 0x2295},   {"or", 0x2228},
    {"ordf", 0xAA},     {"ordm", 0xBA},     {"oslash", 0xF8},    {"otilde", 0xF5},
    {"otimes", 0x2297}, {"ouml", 0xF6},     {"para", 0xB6},      {"part", 0x2202},
    {"period", 0x2E},   {"permil", 0x2030}, {"perp", 0x22A5},    {"phi", 0x3C6},
    {"pi", 0x3C0},      {"piv", 0x3D6},     {"plusmn", 0xB1},    {"pound", 0xA3},
    {"prime", 0x2032},  {"prod", 0x220F},   {"prop", 0x221D},    {"psi", 0x3C8},
    {"quot", 0x22},     {"rArr", 0x21D2},   {"radic", 0x221A},   {"rang", 0x232A},
    {"raquo", 0xBB},    {"rarr", 0x2192},   {"rceil", 0x2309},   {"rdquo", 0x201D},
    {"real", 0x211C},   {"reg", 0xAE},      {"rfloor", 0x230B},  {"rho", 0x3C1},
    {"rlm", 0x200F},    {"rpar", 0x29},     {"rsaquo", 0x203A},  {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"scaron", 0x161},  {"sdot", 0x22C5},    {"sect", 0xA7},
    {"semi", 0x3B},     {"shy", 0xAD},      {"sigma", 0x3C3},    {"sigmaf", 0x3C2},
    {"sim", 0x223C},    {"sol", 0x2F},      {"spades", 0x2660},  {"sub", 0x2282},
    {"sube", 0x2286},   {"sum", 0x2211},    {"sup", 0x2283},     {"sup1", 0xB9},
    {"sup2", 0xB2},     {"sup3", 0xB3},     {"supe", 0x2287},    {"szlig", 0xDF},
    {"tau", 0x3C4},     {"there4", 0x2234}, {"theta", 0x3B8},    {"thetasym", 0x3D1},
    {"thinsp", 0x2009}, {"thorn", 0xFE},    {"tilde", 0x2DC},    {"times", 0xD7},
    {"trade", 0x2122},  {"uArr", 0x21D1},   {"uacute", 0xFA},    {"uarr", 0x2191},
    {"ucirc", 0xFB},    {"ugrave", 0xF9},   {"uml", 0xA8},       {"upsih", 0x3D2},
    {"upsilon", 0x3C5}, {"uuml", 0xFC},     {"weierp", 0x2118},  {"xi", 0x3BE},
    {"yacute", 0xFD},   {"yen", 0xA5},      {"yuml", 0xFF},      {"zeta", 0x3B6},
    {"zwj", 0x200D},    {"zwnj", 0x200C},
};

// The character a named reference stands for, or 0.
char16_t namedCharacter(QStringView name)
{
    const QByteArray latin = name.toLatin1();
    const auto at = std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences),
                                     latin, [](const NamedReference& r, const QByteArray& n) {
                                         return std::strcmp(r.name, n.constData()) < 0;
                                     });
    // The search yields the first entry not below the name, which may be another one: "foo" lands
    // on "forall". Hence the check for equality. No entry maps to 0, so 0 can mean "not found".
    return at != std::end(kNamedReferences) && latin == at->name ? at->character : 0;
}

// Tells whether a student sees the character.
bool isInvisible(QChar c)
{
    // True means the character is not seen. isSpace() covers the no-break space too; the codes
    // listed are the zero-width characters and the byte-order mark, which isSpace() does not
    // count.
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

// The array's length is deduced from the argument, so a list can grow without a count to keep up.
// The name must be in lower case.
template <size_t N> bool among(const QString& name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == QLatin1String(n); });
}

bool holdsRawText(const QString& name)
{
    // Raw text is content in which the browser looks for no tags, only for the element's own end
    // tag.
    const ActiveElement* e = activeElement(name);
    return e && e->rawText;
}

// The active scheme an address starts with, read as the browser reads it before it looks at
// the scheme: leading blanks and control characters left out, tabs and line breaks dropped
// wherever they are. Null for any other address.
const char* activeScheme(const QString& value)
{
    // Blanks are skipped only while the address is still empty; a later space is kept and so
    // breaks up a scheme, while a tab or line break inside one is dropped and does not. The value
    // must have its references read already, as readTag() does, or "&Tab;" would hide a scheme.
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

// The same list goes through all passes, so something found again in a later pass is still
// reported once, in the order of first finding.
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
    // Everything before this offset has been copied or dropped. Each round first copies the plain
    // text up to the tag and then moves the offset past it, so a branch that adds nothing to the
    // output removes the tag.
    qsizetype copied = 0;
    while (tags.next(tag)) {
        out += QStringView(text).sliced(copied, tag.begin - copied);
        copied = tag.end;
        if (tag.kind == HtmlTag::Kind::CData) {
            noteOnce(removed, QStringLiteral("<![CDATA["));
            continue;
        }
        if (tag.kind == HtmlTag::Kind::Comment) {
            // Comments stay as written; this kind also covers "<!...>", "<?...>" and "</ ...>".
            out += QStringView(text).sliced(tag.begin, tag.end - tag.begin);
            continue;
        }
        // Start and end tags alike are dropped. If the element holds no raw text, what stands
        // between its tags stays in the output.
        if (const ActiveElement* active = activeElement(tag.name)) {
            noteOnce(removed, QLatin1Char('<') + tag.name + QLatin1Char('>'));
            // "<script/>" opens raw text all the same.
            if (tag.kind == HtmlTag::Kind::Start && active->rawText) {
                // The cursor stops in front of the end tag, which the next round reads and drops
                // as active too. For an active raw-text element x, "a<x>1</x>b" leaves "ab".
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
            // A prefix test on the lower-case name, so every attribute whose name begins this way
            // goes, whether or not a browser knows such an event.
            if (a.name.startsWith(QLatin1String(kEventAttributePrefix))) {
                noteOnce(removed, a.name);
            } else if (const char* scheme = activeScheme(a.value)) {
                noteOnce(removed, QStringLiteral("a %1 address").arg(QLatin1String(scheme)));
            } else {
                kept.push_back(&a);
            }
        }
        // With nothing dropped the tag is copied character for character. Rebuilding it could
        // alter its spacing, and the caller would take that for a change and pass again.
        if (kept.size() == tag.attributes.size()) {
            out += QStringView(text).sliced(tag.begin, tag.end - tag.begin);
            continue;
        }
        out += QStringView(text).sliced(tag.begin, 1 + tag.name.size()); // "<" and the name
        for (const HtmlTag::Attribute* a : kept) {
            // The original separators are not copied, so one blank is put before each attribute
            // that stays.
            out += QLatin1Char(' ');
            out += QStringView(text).sliced(a->begin, a->end - a->begin);
        }
        if (tag.selfClosing)
            out += QLatin1Char('/');
        // A tag cut off by the end of the text stays unfinished rather than gaining a ">" it never
        // had.
        if (tag.closed)
            out += QLatin1Char('>');
    }
    // The text after the last tag. If raw text ran to the end, the offset equals the size and this
    // adds nothing.
    out += QStringView(text).sliced(copied);
    return out;
}

} // namespace

// Finds the next "<" that opens markup, sorts it by the character after it and leaves the cursor
// behind its end. Returns false once only plain text remains; the caller copies that rest itself.
bool HtmlTags::next(HtmlTag& tag)
{
    const qsizetype size = text_.size();
    while (at_ < size) {
        const qsizetype lt = text_.indexOf(QLatin1Char('<'), at_);
        // A "<" with nothing after it is text.
        if (lt < 0 || lt + 1 >= size) {
            at_ = size;
            return false;
        }
        const QChar c = text_[lt + 1];
        // Callers reuse one object, so attributes and flags of the previous tag must be cleared.
        tag = HtmlTag();
        tag.begin = lt;
        // A negative end means the markup is never closed: it then takes in the rest of the text,
        // with closed left false. Returns true so that each branch can return its result directly.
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
                // Starts behind the opening dashes, because "<!--!>" does not close a comment.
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
                // The opening mark is 9 characters long. In "<![CDATA[a>b]]>" the first ">" is at
                // 10 and "]]>" at 12, so the section ends at max(11, 15) = 15. If either is
                // missing, it runs to the end of the text.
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
            // readTag() takes the name from the cursor, so the cursor must stand on its first
            // letter.
            at_ = lt + 2;
            return readTag(tag);
        }
        if (isAsciiLetter(c)) {
            at_ = lt + 1;
            return readTag(tag);
        }
        // As in "a < b" or "<3": step over it and look for the next one.
        at_ = lt + 1; // a "<" of the text
    }
    return false;
}

// Reads the name and attributes from the cursor on; next() has already set the tag's kind and
// begin. The result is true even for a tag cut off by the end of the text, which is told by closed
// being false.
bool HtmlTags::readTag(HtmlTag& tag)
{
    const qsizetype size = text_.size();
    qsizetype i = at_;
    // A "<" does not end a name: "<a<b>" is one tag named "a<b".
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
            // Only a "/" directly before the ">" closes the element itself; any other is skipped
            // like a blank.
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
        // Taking the first character unseen also guarantees that every round moves forward.
        ++i;
        while (i < size && !isTagBlank(text_[i]) && text_[i] != QLatin1Char('/') &&
               text_[i] != QLatin1Char('>') && text_[i] != QLatin1Char('='))
            ++i;
        attribute.name = lowerAscii(text_.sliced(attribute.begin, i - attribute.begin));
        attribute.end = i;
        // Looks ahead for "=" across blanks without moving i. If there is none, the attribute ends
        // with its name and the blanks are read again as a separator.
        qsizetype j = i;
        while (j < size && isTagBlank(text_[j]))
            ++j;
        if (j < size && text_[j] == QLatin1Char('=')) {
            ++j;
            while (j < size && isTagBlank(text_[j]))
                ++j;
            if (j < size && (text_[j] == QLatin1Char('"') || text_[j] == QLatin1Char('\''))) {
                // Only the same quote closes the value, so a ">" or the other quote inside belongs
                // to it.
                const qsizetype close = text_.indexOf(text_[j], j + 1);
                if (close < 0) {
                    // An unclosed quote swallows the rest of the text as the value, and the tag
                    // ends there unclosed.
                    attribute.value = withReferencesRead(text_.sliced(j + 1));
                    attribute.end = size;
                    tag.attributes.push_back(attribute);
                    return finish(size, false);
                }
                attribute.value = withReferencesRead(text_.sliced(j + 1, close - j - 1));
                i = close + 1;
            } else {
                const qsizetype start = j;
                // A "/" does not end an unquoted value, as in href=a/b. For "a=>" the loop stops
                // at once and the value is empty.
                while (j < size && !isTagBlank(text_[j]) && text_[j] != QLatin1Char('>'))
                    ++j;
                attribute.value = withReferencesRead(text_.sliced(start, j - start));
                i = j;
            }
            attribute.end = i;
        }
        // A repeated attribute is kept as an entry of its own, so each occurrence is checked.
        tag.attributes.push_back(attribute);
    }
}

// Call it right after next() has returned the start tag. It stops on the "<" of the matching end
// tag, so that the following next() returns that tag.
void HtmlTags::skipRawText(const QString& name)
{
    const qsizetype size = text_.size();
    // HTML gives this element no end tag: everything after it is text.
    if (name == QLatin1String("plaintext")) {
        at_ = size;
        return;
    }
    for (qsizetype i = text_.indexOf(QLatin1String("</"), at_); i >= 0;
         i = text_.indexOf(QLatin1String("</"), i + 2)) {
        // The name must end here: "</titles>" does not close "title". The test against the size
        // comes first, as it keeps the slice and the lookup after it within the text.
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

// Reads each reference once and does not look at the result again: "&amp;lt;" becomes "&lt;", not
// "<".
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
                // The cap keeps a long row of digits from overflowing: at most 0x110000 * 16 + 15
                // is ever computed, which fits 32 bits. A value at the cap stays there and is
                // replaced below.
                value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(v), 0x110000);
            }
            // "&#" or "&#x" without a digit is no reference: the "&" is kept and the following
            // rounds copy the rest.
            if (!any) {
                out += text[i];
                continue;
            }
            // Zero, surrogates and values beyond Unicode become the replacement character, as HTML
            // has it.
            if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                value = 0xFFFD;
            out += QString::fromUcs4(&value, 1);
            // The loop's own ++i follows, so i must rest on the last character used. In "&#233;x"
            // that is the ";" at 5; in "&#65x" it is the "5" at 3, and "x" is read next.
            i = j < text.size() && text[j] == QLatin1Char(';') ? j : j - 1;
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        // A named reference needs its semicolon here and 1 to 11 characters before it, which
        // bounds the lookup when a far-off ";" follows a plain "&". A missing semicolon gives -1
        // and "&;" an empty name; both fail the first comparison.
        const char16_t character =
            semi > i + 1 && semi - i <= 12 ? namedCharacter(text.sliced(i + 1, semi - i - 1)) : 0;
        if (character != 0) {
            out += QChar(character);
            i = semi;
        } else {
            out += text[i];
        }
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
        // A text is returned only after a pass that left it unchanged, so even a text with nothing
        // to remove takes one full pass. The list of removed things grows across passes.
        QString next = removeOnce(current, removed);
        if (next == current)
            return current;
        current = std::move(next);
    }
    // With every "<" written as a reference no tag can open, whatever the passes left behind.
    current.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return current;
}

// True when all text between the markup is invisible and no element shows something by itself: so
// for an empty text and for "<p>&nbsp;</p>", but not for "<p><img></p>".
bool showsNothing(const QString& text)
{
    // A reference it does not read stays as written, and so shows.
    const auto blank = [](QStringView part) {
        // An empty run counts as blank, since all_of() is true for no characters.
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
        // End tags and comments add nothing to see; only a start tag can.
        if (tag.kind != HtmlTag::Kind::Start)
            continue;
        if (among(tag.name, kShownElements))
            return false;
        // The content must be skipped as raw text, or a "<" in it would be taken for a tag. Unless
        // the element is listed as hidden, the content is judged like any other text.
        if (holdsRawText(tag.name)) {
            tags.skipRawText(tag.name);
            if (!among(tag.name, kHiddenRawText) &&
                !blank(QStringView(text).sliced(copied, tags.position() - copied)))
                return false;
            // Moves past hidden content too; otherwise the next round would count it as visible
            // text.
            copied = tags.position();
        }
    }
    return blank(QStringView(text).sliced(copied));
}

} // namespace examora
