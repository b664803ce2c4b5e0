#pragma once

#include "core/store/question.h"
#include "core/web/page_lines.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class QIODevice;

namespace examora
{

class RandomSource;

// What the exam generator wizard passes to the server page writer: the texts of its title,
// instructions, mail address, mail server and password boxes and the state of its mail box.
struct ServerExamOptions {
    QString title;
    QString instructions;
    QString email;
    QString server;
    QString password;
    bool mailResults = false;
};

// What the head of a server page is made of besides the exam: the page's own file name, the
// moment and the random source for its identifier and the password's salt.
struct ServerPageContext {
    QString fileTitle;
    QDateTime now;
    RandomSource& random;
    // The exam identifier, when the caller has chosen it; without one the page draws it from
    // the moment and the random source.
    QString examId = {};
};

// Writes an exam as an Active Server Page question by question, as they come: the head of
// variables for `count` questions, each question, then the engine text. A question value without
// a value is written as an empty string. Throws the program's error; what was written before a
// failure stays on the device.
class ServerPage
{
public:
    ServerPage(QIODevice& out, qsizetype count, const ServerExamOptions& options,
               const ServerPageContext& context);
    // The exam identifier the head gives `id`: the context's, or the moment's stamp and a
    // number drawn from the random source.
    const QString& id() const { return id_; }
    // The next question of the exam.
    void add(const Question& question);
    // Ends the page with the engine: a missing engine (no row) throws 3021, one without a
    // value 94.
    void finish(const std::optional<Text>& engine);

private:
    PageLines page_;
    QString id_;
    qsizetype next_ = 0;
};

} // namespace examora
