#pragma once

#include "core/store/question.h"
#include "core/web/page_lines.h"
#include "core/web/server_page.h"

#include <QString>
#include <vector>

class QIODevice;

namespace examora
{

// A text as a PHP string literal: in single quotes, with backslashes and quotes escaped and a
// NUL character joined in as "\0", so that the page holds any text and runs.
QString phpQuoted(QStringView text);

// Writes an exam as a PHP page, question by question as they come: a head that sets the same
// exam and settings as the Active Server Page's head (the password as the bcrypt hash
// `passwordHash`, and the data folder for the results), each question, then the PHP engine
// built into the program. The values are cleaned as on the Active Server Page: line breaks
// become blanks and blanks go at both ends. Throws the program's error; what was written before
// a failure stays on the device.
class PhpPage
{
public:
    PhpPage(QIODevice& out, qsizetype count, const ServerExamOptions& options,
            const ServerPageContext& context, const QString& passwordHash);
    // The exam identifier the head gives `id`, as ServerPage::id.
    const QString& id() const { return id_; }
    void add(const Question& question);
    void finish();

private:
    PageLines page_;
    QString id_;
    qsizetype next_ = 0;
};

// The whole exam at once, as the page above.
void write_php_page(QIODevice& out, const std::vector<Question>& exam,
                    const ServerExamOptions& options, const ServerPageContext& context,
                    const QString& passwordHash);

// The folder the page names for its results, beside the web site's own.
inline const QString kPhpDataFolder = QStringLiteral("examora-data");

} // namespace examora
