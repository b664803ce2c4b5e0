#pragma once

#include "core/interchange/read_file.h"

#include <QByteArray>
#include <QIODevice>

namespace examora
{

class ExportFeed;

// Moodle XML: how its question types and the elements of a question reach the bank. The reader
// and the writer work from these tables; the help page "interchange.htm" shows them.
enum class MoodleKind { Category, TrueFalse, MultiChoice, Unsupported };
struct MoodleType {
    const char* type;        // the question's type attribute
    MoodleKind kind;         // what the bank makes of it
    const char* description; // how the report names a question of this type
};
inline constexpr MoodleType kMoodleTypes[] = {
    {"category", MoodleKind::Category, "a category"},
    {"truefalse", MoodleKind::TrueFalse, "a True/False question"},
    {"multichoice", MoodleKind::MultiChoice, "a multiple-choice question"},
    {"shortanswer", MoodleKind::Unsupported, "a short-answer question"},
    {"matching", MoodleKind::Unsupported, "a matching question"},
    {"numerical", MoodleKind::Unsupported, "a numerical question"},
    {"essay", MoodleKind::Unsupported, "an essay question"},
    {"description", MoodleKind::Unsupported, "a description (no question to answer)"},
    {"calculated", MoodleKind::Unsupported, "a calculated question"},
    {"calculatedsimple", MoodleKind::Unsupported, "a calculated question"},
    {"calculatedmulti", MoodleKind::Unsupported, "a calculated question"},
    {"multianswer", MoodleKind::Unsupported, "an embedded-answers (cloze) question"},
    {"cloze", MoodleKind::Unsupported, "an embedded-answers (cloze) question"},
    {"randomsamatch", MoodleKind::Unsupported, "a random short-answer matching question"},
    {"ddwtos", MoodleKind::Unsupported, "a drag-and-drop question"},
    {"ddimageortext", MoodleKind::Unsupported, "a drag-and-drop question"},
    {"ddmarker", MoodleKind::Unsupported, "a drag-and-drop question"},
    {"gapselect", MoodleKind::Unsupported, "a select-missing-words question"},
    {"ordering", MoodleKind::Unsupported, "an ordering question"},
};

enum class MoodlePart {
    Name,             // labels the question in the report; the bank keeps no question names
    QuestionText,     // QUESTION
    GeneralFeedback,  // EXPLANATION
    Answer,           // RESPONSEA ... RESPONSEE in order; its fraction decides ANSWER
    Single,           // multichoice: true for Multiple Choice, false for Multiple Answer
    CombinedFeedback, // feedback on right, partly right and wrong answers: not kept, noted
    Hint,             // not kept, noted
    Tags,             // not kept, noted
    Image,            // an image of the older format: not kept, noted
    Setting,          // marks, penalty, shuffling, numbering: settings of a quiz, not kept
};
struct MoodleElement {
    const char* name;
    MoodlePart part;
};
inline constexpr MoodleElement kMoodleElements[] = {
    {"name", MoodlePart::Name},
    {"questiontext", MoodlePart::QuestionText},
    {"generalfeedback", MoodlePart::GeneralFeedback},
    {"answer", MoodlePart::Answer},
    {"single", MoodlePart::Single},
    {"correctfeedback", MoodlePart::CombinedFeedback},
    {"partiallycorrectfeedback", MoodlePart::CombinedFeedback},
    {"incorrectfeedback", MoodlePart::CombinedFeedback},
    {"hint", MoodlePart::Hint},
    {"tags", MoodlePart::Tags},
    {"image", MoodlePart::Image},
    {"image_base64", MoodlePart::Image},
    {"defaultgrade", MoodlePart::Setting},
    {"penalty", MoodlePart::Setting},
    {"hidden", MoodlePart::Setting},
    {"idnumber", MoodlePart::Setting},
    {"shuffleanswers", MoodlePart::Setting},
    {"answernumbering", MoodlePart::Setting},
    {"showstandardinstruction", MoodlePart::Setting},
    {"shownumcorrect", MoodlePart::Setting},
};

// Questions per piece of a long plain quiz, read each on its own.
inline constexpr size_t kMoodleQuestionsPerPiece = 64;

// The questions of a Moodle XML file. Throws 321 naming the line and element at fault when the
// file is not well-formed XML or not a quiz of questions. A plain quiz of at least two pieces'
// questions (`questionsPerPiece` each) is cut into pieces by a scan of its bytes; any other is
// read whole. Either way the questions, the report and the fault named are the same.
std::unique_ptr<PiecedFile> readMoodleXml(const QByteArray& bytes,
                                          size_t questionsPerPiece = kMoodleQuestionsPerPiece);
// The same read from the file at `path`: the scan and every piece read it from the disk, so a
// plain quiz of any length is read in bounded memory; throws as readImportFile does.
std::unique_ptr<PiecedFile> readMoodleXmlFile(const QString& path,
                                              size_t questionsPerPiece = kMoodleQuestionsPerPiece);

// The categories' questions as a Moodle XML quiz: one category question before each category's
// questions ("$course$/top/<name>"), texts in the html format.
void writeMoodleXml(ExportFeed& feed, QIODevice& out);

// The last part of a Moodle category path, where "//" stands for a "/" inside a name.
QString lastPathPart(const QString& path);

} // namespace examora
