/*
 * Turns a text's HTML into XHTML that a QTI item may hold and writes it to an XML stream.
 * writeQtiFlow() drives it: TreeBuilder parses the markup into a tree of nodes, fit() reshapes
 * that tree by the rules of kQtiElements, and writeNode() writes what remains. Building and
 * fitting share one Dropped, which gathers the names of lost tags and attributes for a single note
 * at the end. The order matters, as writeNode() checks nothing and writes names and attributes
 * just as fit() left them.
 */
#include "core/interchange/html_text.h"
#include "core/interchange/qti.h"
#include "core/interchange/question_shape.h"
#include "core/interchange/xml_text.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamWriter>

#include <cctype>
#include <deque>
#include <memory>

namespace examora
{

namespace
{

// Deeper markup loses its tags: writing the tree calls itself once per level.
constexpr int kDeepestMarkup = 128;

// Elements that hold nothing, whatever follows them.
constexpr const char* kVoidElements[] = {"area", "base",  "br",     "col",    "embed",
                                         "hr",   "img",   "input",  "keygen", "link",
                                         "meta", "param", "source", "track",  "wbr"};

template <size_t N> bool among(QStringView name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == QLatin1String(n); });
}

const QtiElement* qtiElement(QStringView name)
{
    for (const QtiElement& e : kQtiElements)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

// One element or text of a text's markup, as the browser builds it.
struct Node {
    QString name; // empty for text
    QString text;
    std::vector<std::pair<QString, QString>> attributes; // (name, value with references read)
    std::vector<std::unique_ptr<Node>> children;
    // Null for text and the root too; on an element it means kQtiElements has no entry, and fit()
    // puts its content in its place.
    const QtiElement* qti = nullptr;
};

std::unique_ptr<Node> textNode(QString text)
{
    auto node = std::make_unique<Node>();
    node->text = std::move(text);
    return node;
}

std::unique_ptr<Node> elementNode(const QString& name)
{
    auto node = std::make_unique<Node>();
    node->name = name;
    node->qti = qtiElement(name);
    return node;
}

// Collects, once each, what the item could not hold: tags as "<font>", attributes by name.
struct Dropped {
    QStringList tags;
    QStringList attributes;
    void tag(const QString& name)
    {
        const QString shown = QLatin1Char('<') + name + QLatin1Char('>');
        if (!tags.contains(shown))
            tags << shown;
    }
    void attribute(const QString& name)
    {
        if (!attributes.contains(name))
            attributes << name;
    }
};

// The tree of the text's markup, with the ends the browser supplies: a block closes an open
// paragraph, an item the item before it, a cell or row the one before it.
class TreeBuilder
{
public:
    // Both references are kept, so the text and the Dropped must outlive the builder. The root is
    // the bottom of the stack and is never popped, which gives current() a node to return at any
    // time.
    TreeBuilder(const QString& text, Dropped& dropped) : text_(text), dropped_(dropped)
    {
        stack_.push_back(&root_);
    }

    // Adds the text between one tag and the next to whatever element is open at that point. The
    // tree belongs to the builder, so the returned reference lasts only as long as it does. A
    // second run would add the same nodes again.
    Node& build()
    {
        HtmlTags tags(text_);
        HtmlTag tag;
        qsizetype copied = 0;
        while (tags.next(tag)) {
            addText(QStringView(text_).sliced(copied, tag.begin - copied));
            copied = tag.end;
            if (tag.kind == HtmlTag::Kind::Start) {
                if (const auto* active = activeOf(tag.name); active && active->rawText) {
                    // What it holds is no text of the page.
                    dropped_.tag(tag.name);
                    tags.skipRawText(tag.name);
                    copied = tags.position();
                    continue;
                }
                start(tag);
            } else if (tag.kind == HtmlTag::Kind::End) {
                end(tag.name);
            }
        }
        addText(QStringView(text_).sliced(copied));
        return root_;
    }

private:
    static const ActiveElement* activeOf(const QString& name)
    {
        for (const ActiveElement& e : kActiveElements)
            if (name == QLatin1String(e.name))
                return &e;
        return nullptr;
    }

    Node& current() { return *stack_.back(); }

    void addText(QStringView raw)
    {
        if (raw.isEmpty())
            return;
        QString text = withReferencesRead(raw);
        auto& children = current().children;
        // A tag that adds no node, such as an end tag with nothing to close, splits a run of text
        // in two; the halves are joined here so that neighbouring texts are one node.
        if (!children.empty() && children.back()->name.isEmpty())
            children.back()->text += text;
        else
            children.push_back(textNode(std::move(text)));
    }

    // Closes the open elements down to (and with) the innermost of `names`, stopping at any of
    // `boundaries`; nothing when none is open.
    template <size_t N, size_t M>
    void closeOpen(const char* const (&names)[N], const char* const (&boundaries)[M])
    {
        // Shrinking the stack also closes all that was opened inside the match; the nodes
        // themselves stay with their parents. When a ul within an li gets its first li, the search
        // meets that ul first and stops, so the outer li stays open and the lists nest.
        for (size_t i = stack_.size() - 1; i > 0; --i) {
            const QString& name = stack_[i]->name;
            if (among(name, names)) {
                stack_.resize(i);
                return;
            }
            if (among(name, boundaries))
                return;
        }
    }

    // The missing ends are supplied before the new node is added, so that it lands beside the
    // element it ends and not inside it. A td that follows an open td with a p in it closes both
    // and becomes the next cell of the row.
    void start(const HtmlTag& tag)
    {
        static constexpr const char* kBlocks[] = {
            "address", "blockquote", "div", "dl",  "h1",    "h2", "h3", "h4", "h5", "h6",
            "hr",      "ol",         "p",   "pre", "table", "ul", "li", "dd", "dt"};
        static constexpr const char* kCellBoundaries[] = {"td", "th", "caption", "table"};
        static constexpr const char* kParagraph[] = {"p"};
        static constexpr const char* kItem[] = {"li"};
        static constexpr const char* kLists[] = {"ul", "ol"};
        static constexpr const char* kTerms[] = {"dt", "dd"};
        static constexpr const char* kDefinitions[] = {"dl"};
        static constexpr const char* kCells[] = {"td", "th"};
        static constexpr const char* kRowBoundaries[] = {"tr", "table"};
        static constexpr const char* kRows[] = {"tr"};
        static constexpr const char* kTableBoundaries[] = {"table"};
        static constexpr const char* kParts[] = {"thead", "tbody", "tfoot"};
        const QString& name = tag.name;
        if (among(name, kBlocks))
            closeOpen(kParagraph, kCellBoundaries);
        if (name == QLatin1String("li"))
            closeOpen(kItem, kLists);
        else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
            closeOpen(kTerms, kDefinitions);
        else if (name == QLatin1String("td") || name == QLatin1String("th"))
            closeOpen(kCells, kRowBoundaries);
        else if (name == QLatin1String("tr"))
            closeOpen(kRows, kTableBoundaries);
        else if (among(name, kParts))
            closeOpen(kParts, kTableBoundaries);

        // The root counts in the stack's size, so with 128 elements open the next one is refused.
        // Nothing is pushed for it, and its text goes to the deepest element still open. This
        // bounds the recursion of fit() as well as that of writeNode().
        if (stack_.size() > size_t(kDeepestMarkup)) {
            dropped_.tag(name);
            return;
        }
        std::unique_ptr<Node> node = elementNode(name);
        for (const HtmlTag::Attribute& a : tag.attributes)
            node->attributes.emplace_back(a.name, a.value);
        Node* added = node.get();
        current().children.push_back(std::move(node));
        if (!among(name, kVoidElements))
            stack_.push_back(added);
    }

    // Closes the innermost open element of this name with all that is open inside it: the end of a
    // b also ends an i opened within it. An end tag that matches nothing open is ignored.
    void end(const QString& name)
    {
        for (size_t i = stack_.size() - 1; i > 0; --i)
            if (stack_[i]->name == name) {
                stack_.resize(i);
                return;
            }
    }

    const QString& text_;
    Dropped& dropped_;
    Node root_;
    std::vector<Node*> stack_;
};

bool takesText(QtiContent content)
{
    return content == QtiContent::Inline || content == QtiContent::Flow;
}

// Judges by what the parent may hold, not by its name. Elements of place Inside pass only in the
// cases that name them, so an li outside a list is refused.
bool fitsIn(QtiContent content, const QtiElement& child)
{
    const QLatin1String name(child.name);
    switch (content) {
    case QtiContent::Inline:
        return child.place == QtiPlace::Inline;
    case QtiContent::Flow:
        return child.place != QtiPlace::Inside;
    case QtiContent::Blocks:
        return child.place == QtiPlace::Block;
    case QtiContent::Empty:
        return false;
    case QtiContent::Items:
        return name == QLatin1String("li");
    case QtiContent::Terms:
        return name == QLatin1String("dt") || name == QLatin1String("dd");
    case QtiContent::TableParts:
        return name == QLatin1String("caption") || name == QLatin1String("col") ||
               name == QLatin1String("colgroup") || name == QLatin1String("thead") ||
               name == QLatin1String("tfoot") || name == QLatin1String("tbody");
    case QtiContent::Rows:
        return name == QLatin1String("tr");
    case QtiContent::Cells:
        return name == QLatin1String("td") || name == QLatin1String("th");
    case QtiContent::Columns:
        return name == QLatin1String("col");
    }
    return false;
}

bool isBlankText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\r');
    });
}

// An address as xs:anyURI takes it: blanks, letters outside ASCII and the characters no
// address holds written as %XX, a "%" that starts no such escape written as %25. Empty when it
// is still no address.
QString asAddress(const QString& value)
{
    static const QByteArray kept = "!#$&'()*+,-./:;=?@_~";
    const QByteArray utf8 = value.trimmed().toUtf8();
    QByteArray encoded;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // A "%" that already starts an escape is kept, so it is not escaped twice: "a b%20c%zz"
        // becomes "a%20b%20c%25zz". Letters outside ASCII are escaped byte by byte in their UTF-8
        // form, which gives %C3%A9 for an e with an acute accent.
        const bool escape = c == '%' && i + 2 < utf8.size() &&
                            std::isxdigit(static_cast<unsigned char>(utf8[i + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(utf8[i + 2]));
        if (escape || std::isalnum(static_cast<unsigned char>(c)) || kept.contains(c))
            encoded += c;
        else
            encoded += '%' + QByteArray::number(static_cast<unsigned char>(c), 16)
                                 .rightJustified(2, '0')
                                 .toUpper();
    }
    const QString address = QString::fromLatin1(encoded);
    return QUrl(address, QUrl::StrictMode).isValid() ? address : QString();
}

// The value an attribute is written with, or empty when the item cannot take it.
QString fittedValue(const QString& attribute, const QString& value)
{
    // A length is digits with an optional percent sign: 120 and 50% pass, 10px does not. An
    // integer has at most nine digits, so it fits in 32 bits with either sign.
    static const QRegularExpression length(QStringLiteral("^[0-9]+%?$"));
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    static const QRegularExpression mime(
        QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    static const QRegularExpression language(QStringLiteral("^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$"));
    const QString v = value.trimmed();
    if (attribute == QLatin1String("href") || attribute == QLatin1String("src") ||
        attribute == QLatin1String("longdesc") || attribute == QLatin1String("cite"))
        return asAddress(value);
    if (attribute == QLatin1String("height") || attribute == QLatin1String("width"))
        return length.match(v).hasMatch() ? v : QString();
    if (attribute == QLatin1String("span") || attribute == QLatin1String("rowspan") ||
        attribute == QLatin1String("colspan"))
        return integer.match(v).hasMatch() ? v : QString();
    if (attribute == QLatin1String("type"))
        return mime.match(v).hasMatch() ? v : QString();
    if (attribute == QLatin1String("xml:lang"))
        return language.match(v).hasMatch() ? v : QString();
    if (attribute == QLatin1String("label"))
        return codePointCount(value) <= 256 ? value : QString();
    if (attribute == QLatin1String("scope")) {
        const QString lower = v.toLower();
        for (const char* s : {"col", "colgroup", "row", "rowgroup"})
            if (lower == QLatin1String(s))
                return lower;
        return {};
    }
    if (attribute == QLatin1String("align")) {
        const QString lower = v.toLower();
        for (const char* s : {"left", "center", "right", "justify", "char"})
            if (lower == QLatin1String(s))
                return lower;
        return {};
    }
    if (attribute == QLatin1String("valign")) {
        const QString lower = v.toLower();
        for (const char* s : {"bottom", "middle", "top", "baseline"})
            if (lower == QLatin1String(s))
                return lower;
        return {};
    }
    return value; // class, alt, abbr, axis, summary: any text
}

// Keeps the attributes the element takes, with values the item can hold; false when an
// attribute the element needs is missing (a link's address, an image's source).
bool fitAttributes(Node& node, Dropped& dropped)
{
    const QStringList own =
        QString::fromLatin1(node.qti->attributes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<std::pair<QString, QString>> kept;
    for (auto& [name, value] : node.attributes) {
        // lang is looked up and written under its XML name but reported under the name the text
        // gave it, so a lang and an xml:lang on one element count as duplicates.
        const QString written = name == QLatin1String("lang") ? QStringLiteral("xml:lang") : name;
        const bool taken = own.contains(written) || written == QLatin1String("class") ||
                           written == QLatin1String("label") ||
                           written == QLatin1String("xml:lang");
        const QString fitted = taken ? fittedValue(written, value) : QString();
        // An attribute is noted when the element does not take it, when it had a value that did
        // not fit, or when one of that name is kept already. Otherwise one that came empty is left
        // out without a note, except alt, which is kept empty. So a width of 10px is noted, an
        // empty class is not.
        if (!taken || (fitted.isEmpty() && !value.isEmpty()) ||
            std::any_of(kept.begin(), kept.end(),
                        [&](const auto& k) { return k.first == written; }))
            dropped.attribute(name);
        else if (!fitted.isEmpty() || written == QLatin1String("alt"))
            kept.emplace_back(written, fitted);
    }
    node.attributes = std::move(kept);
    const auto has = [&](const char* name) {
        return std::any_of(node.attributes.begin(), node.attributes.end(),
                           [&](const auto& a) { return a.first == QLatin1String(name); });
    };
    // An image without a usable source vanishes, as it has no content to take its place. A link
    // without a usable address, below, loses its tags and keeps its content.
    if (node.name == QLatin1String("img")) {
        if (!has("src"))
            return false;
        if (!has("alt"))
            node.attributes.emplace_back(QStringLiteral("alt"), QString());
    }
    return node.name != QLatin1String("a") || has("href");
}

// The place of a table's part in the order the item keeps them.
int partRank(const QString& name)
{
    constexpr const char* kOrder[] = {"caption", "col", "colgroup", "thead", "tfoot", "tbody"};
    for (int i = 0; i < int(std::size(kOrder)); ++i)
        if (name == QLatin1String(kOrder[i]))
            return i;
    return int(std::size(kOrder));
}

// Makes what the node holds fit what it may hold: elements the item has no place for lose
// their tags, text and inline elements among blocks go in a paragraph, rows straight in a table
// in a body. False when the node cannot stand as it is (a list with text in it, a table without
// rows): its parent then takes what it holds instead.
bool fit(Node& node, QtiContent content, Dropped& dropped)
{
    // The children move to a queue and are judged from the front; those accepted go back to
    // node.children. An unwrapped element's content is put at the front of the queue, so it faces
    // the same rules in its old place among the siblings.
    std::deque<std::unique_ptr<Node>> work;
    for (auto& child : node.children)
        work.push_back(std::move(child));
    node.children.clear();
    Node* wrapper = nullptr; // the paragraph or body that takes what a node holds directly
    // Puts the children not yet judged behind those accepted, so that the parent finds the content
    // complete and in order when it unwraps this node.
    const auto giveUp = [&] {
        for (auto& rest : work)
            node.children.push_back(std::move(rest));
        return false;
    };
    const auto unwrap = [&](std::unique_ptr<Node> child) {
        // Taken last to first, since each push goes to the front: children x and y end up as x, y
        // ahead of the rest.
        for (auto it = child->children.rbegin(); it != child->children.rend(); ++it)
            work.push_front(std::move(*it));
    };
    while (!work.empty()) {
        std::unique_ptr<Node> child = std::move(work.front());
        work.pop_front();
        if (child->name.isEmpty()) {
            if (takesText(content)) {
                node.children.push_back(std::move(child));
            } else if (wrapper && wrapper->name == QLatin1String("p")) {
                wrapper->children.push_back(std::move(child));
            } else if (isBlankText(child->text)) {
                // Line breaks between the items of a list or the rows of a table come here;
                // counted as text, they would make the list or table give up below.
                continue;
            } else if (content == QtiContent::Blocks) {
                node.children.push_back(elementNode(QStringLiteral("p")));
                wrapper = node.children.back().get();
                wrapper->children.push_back(std::move(child));
            } else {
                // The text goes back to the queue first, so that giveUp() returns it with the
                // rest.
                work.push_front(std::move(child));
                return giveUp();
            }
            continue;
        }
        if (!child->qti) {
            dropped.tag(child->name);
            unwrap(std::move(child));
            continue;
        }
        // Inline elements among blocks and rows straight in a table fail fitsIn() but can stand in
        // a wrapper, so both are let past the check that follows.
        const bool inParagraph =
            content == QtiContent::Blocks && child->qti->place == QtiPlace::Inline;
        const bool inBody = content == QtiContent::TableParts && child->name == QLatin1String("tr");
        if (!inParagraph && !inBody && !fitsIn(content, *child->qti)) {
            dropped.tag(child->name);
            unwrap(std::move(child));
            continue;
        }
        // The child is settled, with all below it, before it is placed. If it fails, its content
        // goes through this node's rules in turn: a list with loose text in a div loses its ul
        // tags, and then its li tags too, as a div takes no li.
        if (!fitAttributes(*child, dropped) || !fit(*child, child->qti->content, dropped)) {
            dropped.tag(child->name);
            unwrap(std::move(child));
            continue;
        }
        if (inParagraph || inBody) {
            const QString wrapping = inBody ? QStringLiteral("tbody") : QStringLiteral("p");
            // Neighbouring rows, or text and inline elements that follow each other, share one
            // wrapper: text, a b and more text in a blockquote make a single p.
            if (!wrapper || wrapper->name != wrapping) {
                node.children.push_back(elementNode(wrapping));
                wrapper = node.children.back().get();
            }
            wrapper->children.push_back(std::move(child));
            continue;
        }
        // A child that stands by itself ends the wrapper, so loose text after it starts a new
        // paragraph and the order of the content is kept.
        wrapper = nullptr;
        node.children.push_back(std::move(child));
    }

    const auto count = [&](const char* name) {
        return std::count_if(node.children.begin(), node.children.end(),
                             [&](const auto& c) { return c->name == QLatin1String(name); });
    };
    switch (content) {
    case QtiContent::TableParts: {
        // One caption; a second head or foot is one more body; the parts in their order.
        if (count("caption") > 1)
            return false;
        // The first thead and the first tfoot keep their names. For a later one a change of name
        // is enough, as all three parts hold rows and writeNode() goes by the name alone.
        bool head = false;
        bool foot = false;
        for (auto& c : node.children) {
            bool& seen = c->name == QLatin1String("thead") ? head : foot;
            if (c->name != QLatin1String("thead") && c->name != QLatin1String("tfoot"))
                continue;
            if (seen)
                c->name = QStringLiteral("tbody");
            seen = true;
        }
        // The sort has to be stable so that several bodies stay in their order. The parts thead,
        // tbody, tfoot, caption come out as caption, thead, tfoot, tbody.
        std::stable_sort(
            node.children.begin(), node.children.end(),
            [](const auto& a, const auto& b) { return partRank(a->name) < partRank(b->name); });
        // Counted after the renaming, so a table with two heads and no body passes, the second
        // head serving as its body; a table with one head alone does not.
        return count("tbody") > 0;
    }
    case QtiContent::Rows:
        return count("tr") > 0;
    case QtiContent::Cells:
        return count("td") + count("th") > 0;
    default:
        return true;
    }
}

// Writes the node's children and not the node itself, so the nameless root puts no element around
// the text.
void writeNode(QXmlStreamWriter& out, const Node& node)
{
    for (const auto& child : node.children) {
        if (child->name.isEmpty()) {
            writeXmlText(out, child->text);
            continue;
        }
        out.writeStartElement(child->name);
        for (const auto& [name, value] : child->attributes)
            out.writeAttribute(name, value);
        writeNode(out, *child);
        out.writeEndElement();
    }
}

QString listed(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

} // namespace

void writeQtiFlow(QXmlStreamWriter& out, const QString& raw, QStringList& notes)
{
    const QString text = xmlSafe(raw, notes);
    // Without either character the text has no tag and no reference, so it needs no tree.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&'))) {
        writeXmlText(out, text);
        return;
    }
    Dropped dropped;
    TreeBuilder builder(text, dropped);
    Node& root = builder.build();
    // The result can be ignored: Flow takes text and sets no minimum, so fit() does not return
    // false for it.
    fit(root, QtiContent::Flow, dropped);
    // The writer's line breaks and indentation would be text of the item here.
    const bool formatting = out.autoFormatting();
    out.setAutoFormatting(false);
    writeNode(out, root);
    out.setAutoFormatting(formatting);
    const QStringList all = dropped.tags + dropped.attributes;
    if (!all.isEmpty())
        notes << QStringLiteral("its markup that a QTI item cannot hold is left out: %1")
                     .arg(listed(all));
}

} // namespace examora
