/*
 * Reads CSV into questions in two ways that must agree. A text in memory is split into records;
 * the first that is not blank becomes the header, and through it each later one becomes a
 * question. A file on disk is first walked byte by byte, without building fields, to check its
 * encoding and quotes, count its rows and note where pieces start; each piece is later decoded and
 * goes through the same splitting and row reading. A change to how quotes, line breaks or blanks
 * are treated belongs in both recordsOf and RecordScan.
 */
#include "core/interchange/csv.h"
#include "core/interchange/file_text.h"
#include "core/interchange/html_text.h"
#include "core/interchange/question_shape.h"
#include "core/store/value.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace examora
{

namespace
{

// `line` is the file's line on which the record starts; line breaks inside quoted fields can make
// the record span several.
struct Record {
    int line = 0;
    std::vector<QString> fields;
};

// Splits the text into records, RFC 4180 style; a quote inside an unquoted field is kept. The
// text's first line is `firstLine` of the file.
std::vector<Record> recordsOf(const QString& text, int firstLine = 1)
{
    // Walks the text once, gathering characters in `field` and finished fields in `record`. The
    // row "a""b",c gives the two fields a"b and c.
    std::vector<Record> records;
    Record record;
    QString field;
    int line = firstLine;
    record.line = firstLine;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool atFieldStart = true;
    const auto endRecord = [&] {
        record.fields.push_back(field);
        field.clear();
        records.push_back(std::move(record));
        // The old record was moved away, so a new one is begun. `line` must already count the line
        // break here, as it becomes the next record's first line.
        record = Record();
        record.line = line;
        atFieldStart = true;
    };
    while (i < n) {
        const QChar c = text[i];
        // A quote opens a quoted field only as the field's first character; in ab"c it is plain
        // text.
        if (atFieldStart && c == QLatin1Char('"')) {
            // Kept because `line` moves on inside the field, while the fault for a missing closing
            // quote names the line of the opening one.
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
                // Only line feeds count inside quotes, so CR LF is one line there; both characters
                // stay in the field.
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
            // The field is not stored yet: the comma, the line break or the end of the text that
            // follows does that.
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
            // CR LF ends one record, not two; a CR alone ends one as well.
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
    // A last row without a line break still counts, while a line break at the end adds no empty
    // record: "a,b" gives one record with or without it.
    if (!field.isEmpty() || !record.fields.empty())
        endRecord();
    return records;
}

// A blank line makes a record of one empty field and a row of bare commas one of several; both
// count as empty, so callers pass over them.
bool emptyRecord(const Record& r)
{
    for (const QString& f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

const CsvColumn* columnNamed(const QString& name)
{
    // Gives the address of the table's own entry, so two fields name the same column exactly when
    // their pointers are equal.
    for (const CsvColumn& c : kCsvColumns)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The question of one row, by the bank's rules for a whole row.
void readRow(const std::vector<const CsvColumn*>& header, const std::vector<QString>& names,
             const Record& record, ReadQuestion& read)
{
    // A row shorter than the header leaves the rest of these empty, just as a column the header
    // does not name does.
    QString text, type, answer, explanation, include;
    std::array<QString, 5> responses;
    QStringList& notes = read.notes;
    for (size_t i = 0; i < record.fields.size() && i < header.size(); ++i) {
        const QString& value = record.fields[i];
        const CsvColumn* column = header[i];
        if (!column) {
            // An unknown column is worth a note only where this row has something in it.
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
    // Gathers what is taken out of the question, the responses and the explanation, so that one
    // call below can report on them all.
    QStringList removed;
    text = inertText(text, removed);
    // Set before the first skip, so a question that is left out has its name too.
    read.name = subjectOf(text);
    for (QString& response : responses)
        response = inertText(response, removed);
    explanation = inertText(explanation, removed);
    noteActiveContent(removed, notes);
    if (showsNothing(text))
        return read.skip(QStringLiteral("it has no question text"));

    // The answer letters, in any case and order, with or without separators.
    std::array<bool, 5> correct{};
    // Counts different letters: "b; D" marks places 1 and 3 and gives 2, while "AA" gives 1.
    int letters = 0;
    for (QChar c : answer) {
        if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';'))
            continue;
        // A to E become 0 to 4. A digit comes out below 0 and the letter F as 5, so both are
        // refused.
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

    // Without a type the row itself decides: more than one correct letter makes it Multiple
    // Answer; otherwise True and False in A and B, with C to E empty, make it True/False; anything
    // else is Multiple Choice.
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

    // A True/False question is stored with fixed texts in A and B, so just one of these two may be
    // correct, and whatever else the row holds in its responses is replaced with a note.
    if (type == kTrueFalse) {
        if (letters > 1)
            return read.skip(
                QStringLiteral("a True/False question with more than one correct response"));
        if (correct[2] || correct[3] || correct[4])
            return read.skip(QStringLiteral("its ANSWER \"%1\" names no response of a True/False "
                                            "question (A is True, B is False)")
                                 .arg(answer.trimmed()));
        // Empty cells and another letter case pass without a note, though "TRUE" is stored as
        // "True" too. Texts such as "Yes" and "No" are replaced as well, but noted.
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
        // A and B need text whether correct or not. C to E need it only when the ANSWER names
        // them, so an empty C before a filled D is accepted.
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
            // The change goes one way only: a Multiple Answer row with a single correct letter
            // keeps its type.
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
    // When this gives false, the category texts below stay as they were read.
    if (!fitColumns(read))
        return;
    read.category = fitCategoryText(read.category, "name", notes);
    read.details.title = fitCategoryText(read.details.title, "title", notes);
    read.details.author = fitCategoryText(read.details.author, "author", notes);
    read.details.course = fitCategoryText(read.details.course, "course", notes);
}

// The header row: the bank's column of each field (none for a column it does not know) and the
// names as written. Throws 321 for a column named twice or a needed column missing.
struct Header {
    // Both lists get one entry for each header field, in the file's order, so field i of a row
    // belongs to entry i of each.
    std::vector<const CsvColumn*> columns;
    std::vector<QString> names;

    explicit Header(const Record& head)
    {
        for (const QString& field : head.fields) {
            const QString name = field.trimmed();
            const CsvColumn* column = columnNamed(name);
            // Names the table does not know may repeat, as they give no column to compare.
            if (column && std::find(columns.begin(), columns.end(), column) != columns.end())
                throw formatError(QStringLiteral("line %1").arg(head.line),
                                  QStringLiteral("the header row names the column %1 twice")
                                      .arg(QLatin1String(column->name)));
            columns.push_back(column);
            names.push_back(name);
        }
        // The list holds nulls for unknown names, hence the test of `c`. If several needed columns
        // are missing, the first in this order is reported.
        for (const char* needed : {"QUESTION", "ANSWER", "RESPONSEA"})
            if (std::none_of(columns.begin(), columns.end(), [&](const CsvColumn* c) {
                    return c && qstrcmp(c->name, needed) == 0;
                }))
                throw formatError(QStringLiteral("line %1").arg(head.line),
                                  QStringLiteral("the header row names no %1 column; it must "
                                                 "name the bank's columns, such as CATEGORY, "
                                                 "QUESTION, QUESTION_TYPE, ANSWER, RESPONSEA to "
                                                 "RESPONSEE, EXPLANATION and INCLUDE")
                                      .arg(QLatin1String(needed)));
    }

    // The question of a row that is not empty; throws 321 for a row with more fields.
    QuizItem read(const Record& record) const
    {
        // Surplus fields are a fault only when they hold something: under a header of 5 fields, a
        // row of 7 whose last two are blank passes.
        for (size_t i = columns.size(); i < record.fields.size(); ++i)
            if (!record.fields[i].trimmed().isEmpty())
                throw formatError(QStringLiteral("line %1").arg(record.line),
                                  QStringLiteral("the row has %1 fields, the header row %2")
                                      .arg(record.fields.size())
                                      .arg(columns.size()));
        QuizItem item;
        item.question.place = QStringLiteral("line %1").arg(record.line);
        readRow(columns, names, record, item.question);
        return item;
    }
};

// Both ways of reading end here when no record holds more than blanks.
[[noreturn]] void noHeader()
{
    throw formatError(QStringLiteral("line 1"), QStringLiteral("the file has no header row"));
}

// How the records of a CSV file run, told byte by byte: where each record starts and whether
// it holds anything but blanks, and the first fault of its quotes. It decides as the record
// splitting does, which looks at no character outside ASCII but to tell blanks.
class RecordScan
{
public:
    struct Fault {
        int line;
        QString what;
    };

    // The first record starts at `start` (after a byte-order mark).
    explicit RecordScan(qint64 start) : start_(start), offset_(start) {}

    // A record ended at `end` (the byte after its line break) with its first line and whether
    // any field holds more than blanks.
    template <typename Ended> void take(QByteArrayView bytes, qint64 offset, Ended&& ended)
    {
        // The state lives on between calls, so a run of bytes may end anywhere in a record. After
        // a fault nothing more is looked at, which keeps the first one.
        for (qsizetype i = 0; i < bytes.size() && !fault_; ++i) {
            const uchar c = uchar(bytes[i]);
            // A CR is settled by the byte after it, which may come only with the next call. If
            // that is a line feed, the record ends behind it; if not, the record ended before this
            // byte, which then goes on below as the first of a new field.
            if (state_ == State::CarriageReturn) {
                state_ = State::FieldStart;
                if (c == '\n') {
                    finishRecord(offset + i + 1, ended);
                    continue;
                }
                finishRecord(offset + i, ended);
            }
            switch (state_) {
            case State::FieldStart:
                if (c == '"') {
                    // The quote alone does not count as a byte of the record: a last line of just
                    // "" without a line break gives no record, the same as in recordsOf.
                    state_ = State::Quoted;
                    opened_ = line_;
                    break;
                }
                [[fallthrough]];
            case State::Unquoted:
                state_ = State::Unquoted;
                if (c == ',') {
                    // A comma alone makes a record, so a last line "," without a line break is
                    // reported, though as blank.
                    bytesInRecord_ = true;
                    state_ = State::FieldStart;
                } else if (c == '\n') {
                    // Must come before finishRecord, which takes `line_` as the first line of the
                    // next record.
                    ++line_;
                    state_ = State::FieldStart;
                    finishRecord(offset + i + 1, ended);
                } else if (c == '\r') {
                    ++line_;
                    state_ = State::CarriageReturn;
                } else {
                    content(c);
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    state_ = State::QuoteInQuoted;
                } else {
                    if (c == '\n')
                        ++line_;
                    content(c);
                }
                break;
            case State::QuoteInQuoted:
                // Two quotes in a row stand for one inside the field, so the field stays open and
                // the quote counts as its content.
                if (c == '"') {
                    state_ = State::Quoted;
                    content(c);
                    break;
                }
                if (c != ',' && c != '\n' && c != '\r') {
                    fault_ = Fault{line_, QStringLiteral("a quote inside a quoted field must be "
                                                         "doubled")};
                    break;
                }
                // The closing quote: this byte ends the field or the row.
                state_ = State::Unquoted;
                // Steps back so that the next round meets this byte as an unquoted one, where
                // comma, line feed and CR are handled. `i` is signed, so it may pass through -1
                // when this is the first byte of a run.
                --i;
                break;
            case State::CarriageReturn:
                break; // left above
            }
        }
        offset_ = offset + bytes.size();
    }

    // At the end of the file: the last record, and a quoted field left open.
    template <typename Ended> void finish(Ended&& ended)
    {
        if (fault_)
            return;
        if (state_ == State::Quoted) {
            fault_ = Fault{opened_, QStringLiteral("the quoted field that starts here is not "
                                                   "closed")};
            return;
        }
        // After a final CR the record is complete but not yet reported, as a line feed could have
        // followed. Otherwise there is a last record only if it has bytes; a file ending in a line
        // feed has none.
        if (state_ == State::CarriageReturn || bytesInRecord_)
            finishRecord(offset_, ended);
    }

    const std::optional<Fault>& fault() const { return fault_; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, CarriageReturn };

    // A byte of a field: blanks are told as QString::trimmed tells them, code point by code
    // point (the file is known to be UTF-8 before its records matter).
    void content(uchar c)
    {
        bytesInRecord_ = true;
        // One character that is not blank settles the whole record, so the rest of it needs no
        // decoding.
        if (filled_)
            return;
        if (c < 0x80) {
            filled_ = !(c == ' ' || (c >= '\t' && c <= '\r'));
        } else if (c >= 0xC0) {
            // The lead byte tells how many bytes follow, and the mask keeps its own 5, 4 or 3 bits
            // of the code point. A no-break space, C2 A0, gives 2 and then (2 << 6) | 0x20 = 0xA0,
            // which is a blank.
            pending_ = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            codePoint_ = c & (0x3F >> pending_);
        } else if (pending_ > 0) {
            codePoint_ = (codePoint_ << 6) | (c & 0x3F);
            if (--pending_ == 0)
                filled_ = !QChar::isSpace(codePoint_);
        }
    }

    template <typename Ended> void finishRecord(qint64 end, Ended&& ended)
    {
        // Reports the record before the members are turned over to the next one, which starts at
        // the byte where this one ended.
        ended(start_, recordLine_, end, filled_);
        start_ = end;
        recordLine_ = line_;
        filled_ = false;
        bytesInRecord_ = false;
        pending_ = 0;
    }

    State state_ = State::FieldStart;
    int line_ = 1;
    int opened_ = 1;
    int recordLine_ = 1;
    qint64 start_;
    // Where the last run ended, which is the end of a last record that no line break closes.
    qint64 offset_;
    bool filled_ = false;
    bool bytesInRecord_ = false;
    int pending_ = 0;
    char32_t codePoint_ = 0;
    std::optional<Fault> fault_;
};

// Records per piece of a long file.
constexpr size_t kRecordsPerPiece = 64;

// A CSV file read from the disk piece by piece: a first pass checks that it is UTF-8, follows
// its quotes to find where every kRecordsPerPiece-th record after the header starts (its byte
// and line), and counts the rows that are not empty; each piece is read again from there on
// its own thread. Neither the file nor its rows lie in memory whole.
class CsvStream : public PiecedFile
{
public:
    explicit CsvStream(const QString& path) : path_(path)
    {
        QFile file(path_);
        openImportFile(file);
        qint64 start = 0;
        // A byte-order mark is passed over, and then one more as the text's decoding does.
        for (int mark = 0; mark < 2 && file.peek(3) == "\xEF\xBB\xBF"; ++mark) {
            file.read(3);
            start += 3;
        }
        RecordScan scan(start);
        std::optional<std::pair<qint64, qint64>> head; // the header row's bytes
        int headLine = 0;
        size_t records = 0; // after the header
        const auto ended = [&](qint64 begin, int line, qint64 end, bool filled) {
            // Blank records before the header are passed over, and the first filled one is taken
            // as the header whatever it holds; its names are checked after the whole pass.
            if (!head) {
                if (filled) {
                    head.emplace(begin, end);
                    headLine = line;
                }
                return;
            }
            // Records 0, 64, 128 and so on open a piece. Only filled ones count as questions, so a
            // piece may give fewer than 64 of them, or none.
            if (records % kRecordsPerPiece == 0)
                starts_.push_back({begin, line});
            ++records;
            questions_ += filled ? 1 : 0;
        };
        // The text is checked a run of whole lines at a time, as a line decodes on its own.
        int lines = 1; // the first line of `carried`
        qint64 offset = start;
        QByteArray carried;
        std::optional<int> badLine;
        for (;;) {
            QByteArray block = file.read(kBlock);
            // An empty block also means the end of the file, so the error has to be asked for to
            // tell the two apart.
            if (block.isEmpty() && file.error() != QFileDevice::NoError)
                throw readFailure(file);
            const bool last = block.isEmpty();
            carried += block;
            // Cuts behind the last line feed, a byte that never occurs inside a longer UTF-8
            // sequence, so no character is split. Without a line feed `cut` is 0 and the line goes
            // on growing with the next block; the last round takes all that is left.
            const qsizetype cut = last ? carried.size() : carried.lastIndexOf('\n') + 1;
            if (cut > 0 || last) {
                const QByteArrayView run = QByteArrayView(carried).first(cut);
                if (!badLine) {
                    QStringDecoder decoder(QStringDecoder::Utf8,
                                           QStringDecoder::Flag::Stateless |
                                               QStringDecoder::Flag::ConvertInitialBom);
                    const QString text = decoder.decode(run);
                    if (decoder.hasError())
                        badLine = lines + firstBadLine(run);
                }
                // A bad run is kept from the scan, whose blank test relies on valid UTF-8, and so
                // is everything after it.
                if (!badLine)
                    scan.take(run, offset, ended);
                lines += int(run.count('\n'));
                offset += cut;
                carried.remove(0, cut);
            }
            if (last)
                break;
        }
        // Comes before the scan's fault, so bad encoding is reported even when a quote fault lies
        // on an earlier line.
        if (badLine)
            throw formatError(QStringLiteral("line %1").arg(*badLine),
                              QStringLiteral("the text is not UTF-8; save the file as UTF-8 and "
                                             "try again"));
        scan.finish(ended);
        if (scan.fault())
            throw formatError(QStringLiteral("line %1").arg(scan.fault()->line),
                              scan.fault()->what);
        end_ = offset;
        if (!head)
            noHeader();
        // Only the header row's bytes are read again. That record is known to be filled, so
        // splitting them gives at least one record for front().
        const QString headText = decoded(file, head->first, head->second);
        const std::vector<Record> headRecords = recordsOf(headText, headLine);
        header_.emplace(headRecords.front());
    }

    size_t pieceCount() const override { return starts_.size(); }
    size_t questionCount() const override { return questions_; }

    // Opens the file for itself and only looks at the members, so calls share no file position. A
    // row with too many fields throws here, not in the constructor, which does not count fields.
    FilePiece read(size_t piece) override
    {
        QFile file(path_);
        openImportFile(file);
        // The last piece has no next start, so it runs to the end the first pass reached.
        const qint64 end = piece + 1 < starts_.size() ? starts_[piece + 1].offset : end_;
        const QString text = decoded(file, starts_[piece].offset, end);
        FilePiece out;
        // A piece starts where a record starts, so no quoted field is open there, and passing its
        // line makes places and faults name lines of the whole file.
        for (const Record& record : recordsOf(text, starts_[piece].line))
            if (!emptyRecord(record))
                out.items.push_back(header_->read(record));
        return out;
    }

private:
    static constexpr qint64 kBlock = 1 << 20;

    struct Start {
        qint64 offset;
        int line;
    };

    // The line of `run` (from 0) that does not decode on its own.
    static int firstBadLine(QByteArrayView run)
    {
        // Decodes each line with a decoder of its own and stops at the first that fails, having
        // counted the lines before it.
        int line = 0;
        for (qsizetype from = 0; from <= run.size(); ++line) {
            qsizetype end = run.indexOf('\n', from);
            if (end < 0)
                end = run.size();
            QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // The decoder works when its result is made into a string.
            const QString decoded = one.decode(run.sliced(from, end - from));
            if (one.hasError())
                break;
            from = end + 1;
        }
        return line;
    }

    static Error readFailure(const QFile& file)
    {
        return Error(ErrorNumber::FileAccess,
                     QStringLiteral("Path/File access error: '%1' cannot be read (%2).")
                         .arg(file.fileName(), file.errorString()));
    }

    // The text of the bytes in [begin, end), a byte-order mark among them kept as a character.
    static QString decoded(QFile& file, qint64 begin, qint64 end)
    {
        if (!file.seek(begin))
            throw readFailure(file);
        const QByteArray bytes = file.read(end - begin);
        // Fewer bytes than the first pass saw, as when the file has shrunk since, count as a
        // failed read.
        if (bytes.size() != end - begin)
            throw readFailure(file);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }

    QString path_;
    // One entry for each piece, in the file's order; a file with only a header row has none.
    std::vector<Start> starts_;
    // Optional because a Header can be made only from its row, which is known once the first pass
    // is over.
    std::optional<Header> header_;
    qint64 end_ = 0;
    size_t questions_ = 0;
};

} // namespace

std::unique_ptr<PiecedFile> readCsv(const QString& text)
{
    // The whole text is split first, so a quote left open in the last row is thrown ahead of any
    // fault in the header.
    std::vector<Record> records = recordsOf(text);
    size_t first = 0;
    while (first < records.size() && emptyRecord(records[first]))
        ++first;
    if (first == records.size())
        noHeader();
    const Header header(records[first]);
    FilePiece file;
    // A row with too many fields throws out of this loop, so no questions are returned from such a
    // text, not even those of the rows before it.
    for (size_t r = first + 1; r < records.size(); ++r)
        if (!emptyRecord(records[r]))
            file.items.push_back(header.read(records[r]));
    return std::make_unique<WholeFile>(std::move(file));
}

std::unique_ptr<PiecedFile> readCsvFile(const QString& path)
{
    // The constructor makes the whole first pass, so faults of encoding, quotes and header are
    // thrown from here; a row with too many fields is found when its piece is read.
    return std::make_unique<CsvStream>(path);
}

} // namespace examora
