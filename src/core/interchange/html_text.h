#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace examora
{

// The HTML of a question's texts as a browser reads it: the pages Examora makes write texts as
// they stand, so an imported text loses what would run, load or submit in a student's browser
// and keeps every other tag as written. The scan follows the browser's way of finding tags,
// comments and raw text, and needs no well-formed markup.

// The elements an import removes. Raw text runs to the element's end tag, which the browser
// reads as text (a script's code, a style sheet, a frame's fallback): it goes with the element.
// The others lose their tags, and what they hold stays as text and markup.
struct ActiveElement {
    const char* name;
    bool rawText;
};
inline constexpr ActiveElement kActiveElements[] = {
    {"script", true},    {"style", true},     {"iframe", true},   {"noembed", true},
    {"noframes", true},  {"noscript", true},  {"textarea", true}, {"xmp", true},
    {"title", true},     {"plaintext", true}, {"object", false},  {"applet", false},
    {"embed", false},    {"param", false},    {"form", false},    {"input", false},
    {"button", false},   {"select", false},   {"option", false},  {"optgroup", false},
    {"frameset", false}, {"frame", false},    {"base", false},    {"meta", false},
    {"link", false},     {"animate", false},  {"set", false},     {"portal", false},
};
// The schemes of addresses that run code instead of loading a page; an attribute holding one
// is removed, whatever attribute it is.
inline constexpr const char* kActiveSchemes[] = {"javascript:", "vbscript:", "livescript:"};
// Attributes whose name starts so run code on an event (onclick, onerror, onload ...).
inline constexpr const char* kEventAttributePrefix = "on";

// The text without its active content; `removed` gets, once each and in order of finding, what
// was removed ("<script>", "onclick", "a javascript: address"). A text without a "<" is
// returned as it stands.
QString withoutActiveContent(const QString& text, QStringList& removed);

// True when a student would see nothing of the text: only tags, comments, blanks and blank
// character references (&nbsp;). An image or a formula is something to see.
bool showsNothing(const QString& text);

// One tag of a text (or a comment): where it is, its name in lower case and its attributes.
struct HtmlTag {
    enum class Kind {
        Start,
        End,
        Comment, // <!-- -->, and what the browser takes as one: <!DOCTYPE>, <?...>, </ >
        CData,   // <![CDATA[ ... ]]>, which the browser ends otherwise inside <svg> or <math>
    };
    struct Attribute {
        qsizetype begin = 0, end = 0; // the attribute as written, value and quotes included
        QString name;                 // in lower case
        QString value;                // character references read
    };
    qsizetype begin = 0, end = 0; // from "<" to after ">" (or the text's end when unclosed)
    Kind kind = Kind::Start;
    QString name;
    bool selfClosing = false; // written "<br/>"
    bool closed = true;       // false when the text ends inside the tag
    std::vector<Attribute> attributes;
};

// The tags and comments of a text in order, as a browser finds them: "<" starts a tag only
// before a letter (or "/" and a letter); a comment ends where the browser ends it; quoted
// attribute values may hold ">". After the start tag of an element that holds raw text, call
// skipRawText to step to its end tag.
class HtmlTags
{
public:
    explicit HtmlTags(QStringView text) : text_(text) {}
    // The next tag or comment, or false at the end. What stands between two is text.
    bool next(HtmlTag& tag);
    // Steps over the raw text of the element just opened, to its end tag (or the text's end).
    void skipRawText(const QString& name);
    qsizetype position() const { return at_; }

private:
    bool readTag(HtmlTag& tag);

    QStringView text_;
    qsizetype at_ = 0;
};

// The text with its character references read (&amp; &#233; &#xE9; and the named ones of HTML 4);
// a reference it does not know stays as written.
QString withReferencesRead(QStringView text);

} // namespace examora
