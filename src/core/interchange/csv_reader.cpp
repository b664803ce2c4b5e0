#include "core/interchange/csv.h"
#include "core/interchange/file_text.h"
#include "core/interchange/html_text.h"
#include "core/interchange/question_shape.h"
#include "core/store/value.h"

namespace examora
{

namespace
{

struct Record {
    int line = 0;
    std::vector<QString> fields;
};

// Splits the text into records, RFC 4180 style; a quote inside an unquoted field is kept.
std::vector<Record> recordsOf(const QString& text)
{
    std::vector<Record> records;
    Record record;
    QString field;
    int line = 1;
    record.line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool atFieldStart = true;
    const auto endRecord = [&] {
        record.fields.push_back(field);
        field.clear();
        records.push_back(std::move(record));
        record = Record();
        record.line = line;
        atFieldStart = true;
    };
    while (i < n) {
        const QChar c = text[i];
        if (atFieldStart && c == QLatin1Char('"')) {
            const int opened = line;
            ++i;
            for (;;) {
                if (i >= n)
                    throw formatError(QStringLiteral("line %1").arg(opened),
                                      QStringLiteral("the quoted field that starts here is not "
                                                     "closed"));
                const QChar q = text[i];
                if (q == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (q == QLatin1Char('\n'))
                    ++line;
                field += q;
                ++i;
            }
            // After the closing quote: the end of the field or of the row.
            if (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') &&
                text[i] != QLatin1Char('\r'))
                throw formatError(QStringLiteral("line %1").arg(line),
                                  QStringLiteral("a quote inside a quoted field must be doubled"));
            atFieldStart = false;
            continue;
        }
        atFieldStart = false;
        if (c == QLatin1Char(',')) {
            record.fields.push_back(field);
            field.clear();
            atFieldStart = true;
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            ++line;
            endRecord();
        } else {
            field += c;
            ++i;
        }
    }
    if (!field.isEmpty() || !record.fields.empty())
        endRecord();
    return records;
}

bool emptyRecord(const Record& r)
{
    for (const QString& f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

const CsvColumn* columnNamed(const QString& name)
{
    for (const CsvColumn& c : kCsvColumns)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The question of one row, by the bank's rules for a whole row.
void readRow(const std::vector<const CsvColumn*>& header, const std::vector<QString>& names,
             const Record& record, ReadQuestion& read)
{
    QString text, type, answer, explanation, include;
    std::array<QString, 5> responses;
    QStringList& notes = read.notes;
    for (size_t i = 0; i < record.fields.size() && i < header.size(); ++i) {
        const QString& value = record.fields[i];
        const CsvColumn* column = header[i];
        if (!column) {
            if (!value.trimmed().isEmpty())
                notes << QStringLiteral("its column \"%1\" is not kept").arg(names[i]);
            continue;
        }
        switch (column->field) {
        case CsvField::Category:
            read.category = trimBlanks(value);
            break;
        case CsvField::Title:
            read.details.title = trimBlanks(value);
            break;
        case CsvField::Author:
            read.details.author = trimBlanks(value);
            break;
        case CsvField::Course:
            read.details.course = trimBlanks(value);
            break;
        case CsvField::Question:
            text = value;
            break;
        case CsvField::Type:
            type = value.trimmed().toUpper();
            break;
        case CsvField::Answer:
            answer = value;
            break;
        case CsvField::Response:
            responses[size_t(column->response)] = value;
            break;
        case CsvField::Explanation:
            explanation = value;
            break;
        case CsvField::Include:
            include = value.trimmed();
            break;
        case CsvField::Derived:
            break;
        }
    }
    QStringList removed;
    text = inertText(text, removed);
    read.name = subjectOf(text);
    for (QString& response : responses)
        response = inertText(response, removed);
    explanation = inertText(explanation, removed);
    noteActiveContent(removed, notes);
    if (showsNothing(text))
        return read.skip(QStringLiteral("it has no question text"));

    // The answer letters, in any case and order, with or without separators.
    std::array<bool, 5> correct{};
    int letters = 0;
    for (QChar c : answer) {
        if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';'))
            continue;
        const int at = c.toUpper().unicode() - u'A';
        if (at < 0 || at > 4)
            return read.skip(
                QStringLiteral("its ANSWER \"%1\" is not made of the letters A to E").arg(answer));
        if (!correct[size_t(at)])
            ++letters;
        correct[size_t(at)] = true;
    }
    if (letters == 0)
        return read.skip(QStringLiteral("none of its responses is correct"));

    if (type.isEmpty()) {
        const bool trueFalse =
            responses[0].trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 &&
            responses[1].trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 &&
            responses[2].isEmpty() && responses[3].isEmpty() && responses[4].isEmpty();
        type = letters > 1 ? kMultipleAnswer : trueFalse ? kTrueFalse : kMultipleChoice;
    }
    if (type != kTrueFalse && type != kMultipleChoice && type != kMultipleAnswer)
        return read.skip(
            QStringLiteral("its QUESTION_TYPE \"%1\" is none of TF, MC and MA").arg(type));

    if (type == kTrueFalse) {
        if (letters > 1)
            return read.skip(
                QStringLiteral("a True/False question with more than one correct response"));
        if (correct[2] || correct[3] || correct[4])
            return read.skip(QStringLiteral("its ANSWER \"%1\" names no response of a True/False "
                                            "question (A is True, B is False)")
                                 .arg(answer.trimmed()));
        const bool same = (responses[0].isEmpty() ||
                           responses[0].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) &&
                          (responses[1].isEmpty() ||
                           responses[1].compare(QLatin1String("False"), Qt::CaseInsensitive) == 0);
        if (!same)
            notes << QStringLiteral("its responses \"%1\" and \"%2\" are stored as True and False")
                         .arg(responses[0], responses[1]);
        if (!responses[2].isEmpty() || !responses[3].isEmpty() || !responses[4].isEmpty())
            notes << QStringLiteral("its responses C to E are left out: a True/False question "
                                    "has two");
        responses = {QStringLiteral("True"), QStringLiteral("False"), {}, {}, {}};
    } else {
        for (int i = 0; i < 2; ++i)
            if (isBlank(responses[size_t(i)]))
                return read.skip(QStringLiteral("its response %1 has no text; every question "
                                                "needs responses A and B")
                                     .arg(responseLetter(i)));
        for (int i = 2; i < 5; ++i)
            if (correct[size_t(i)] && isBlank(responses[size_t(i)]))
                return read.skip(QStringLiteral("its ANSWER names response %1, which has no text")
                                     .arg(responseLetter(i)));
        if (type == kMultipleChoice && letters > 1) {
            notes << QStringLiteral("its ANSWER names %1 correct responses: it is stored as a "
                                    "Multiple Answer question")
                         .arg(letters);
            type = kMultipleAnswer;
        }
    }

    bool marked = false;
    if (include == QLatin1String("1"))
        marked = true;
    else if (!include.isEmpty() && include != QLatin1String("0"))
        notes << QStringLiteral("its INCLUDE \"%1\" is neither 1 nor 0: it is left unmarked")
                     .arg(include);

    read.question = wholeRow(type, text, responses, correct, explanation, marked);
    if (!fitColumns(read))
        return;
    read.category = fitCategoryText(read.category, "name", notes);
    read.details.title = fitCategoryText(read.details.title, "title", notes);
    read.details.author = fitCategoryText(read.details.author, "author", notes);
    read.details.course = fitCategoryText(read.details.course, "course", notes);
}

} // namespace

std::unique_ptr<PiecedFile> readCsv(const QString& text)
{
    std::vector<Record> records = recordsOf(text);
    size_t first = 0;
    while (first < records.size() && emptyRecord(records[first]))
        ++first;
    if (first == records.size())
        throw formatError(QStringLiteral("line 1"), QStringLiteral("the file has no header row"));

    const Record& head = records[first];
    std::vector<const CsvColumn*> header;
    std::vector<QString> names;
    for (const QString& field : head.fields) {
        const QString name = field.trimmed();
        const CsvColumn* column = columnNamed(name);
        if (column && std::find(header.begin(), header.end(), column) != header.end())
            throw formatError(QStringLiteral("line %1").arg(head.line),
                              QStringLiteral("the header row names the column %1 twice")
                                  .arg(QLatin1String(column->name)));
        header.push_back(column);
        names.push_back(name);
    }
    for (const char* needed : {"QUESTION", "ANSWER", "RESPONSEA"})
        if (std::none_of(header.begin(), header.end(),
                         [&](const CsvColumn* c) { return c && qstrcmp(c->name, needed) == 0; }))
            throw formatError(QStringLiteral("line %1").arg(head.line),
                              QStringLiteral("the header row names no %1 column; it must name "
                                             "the bank's columns, such as CATEGORY, QUESTION, "
                                             "QUESTION_TYPE, ANSWER, RESPONSEA to RESPONSEE, "
                                             "EXPLANATION and INCLUDE")
                                  .arg(QLatin1String(needed)));

    FilePiece file;
    for (size_t r = first + 1; r < records.size(); ++r) {
        const Record& record = records[r];
        if (emptyRecord(record))
            continue;
        for (size_t i = header.size(); i < record.fields.size(); ++i)
            if (!record.fields[i].trimmed().isEmpty())
                throw formatError(QStringLiteral("line %1").arg(record.line),
                                  QStringLiteral("the row has %1 fields, the header row %2")
                                      .arg(record.fields.size())
                                      .arg(header.size()));
        QuizItem item;
        item.question.place = QStringLiteral("line %1").arg(record.line);
        readRow(header, names, record, item.question);
        file.items.push_back(std::move(item));
    }
    return std::make_unique<WholeFile>(std::move(file));
}

} // namespace examora
