#pragma once

#include "core/store/question.h"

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
};

// Writes the exam as an Active Server Page: the head of variables, then the engine text of
// `script`. A question value without a value is written as an empty string. Throws the
// program's error; what was written before a failure stays on the device: an engine that is
// missing (no row) throws 3021 after the questions, an engine without a value 94.
void write_server_page(QIODevice& out, const std::vector<Question>& exam,
                       const ServerExamOptions& options, const ServerPageContext& context,
                       const std::optional<Text>& engine);

} // namespace examora
