#include "widgets/program_words.h"

namespace examora
{

const QStringList& programWords()
{
    // A caption's typing slip stays out: a teacher's own "sreen" must still be marked.
    static const QStringList words = {
        QStringLiteral("Examora"),  QStringLiteral("Examlet"),   QStringLiteral("Examlets"),
        QStringLiteral("Unselect"), QStringLiteral("Ok"),        QStringLiteral("Moodle"),
        QStringLiteral("GIFT"),     QStringLiteral("CSV"),       QStringLiteral("QTI"),
        QStringLiteral("GPL"),      QStringLiteral("WebServer"), QStringLiteral("webserver"),
        QStringLiteral("errored"),
    };
    return words;
}

} // namespace examora
