// Writes the manual page examora(1): its commands come from the command line's table of verbs,
// so a new verb needs no edit here.
//
//   make_manpage OUTPUT VERSION "Month Year"

#include "cli/verb.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace
{

// Text as roff shows it literally: backslashes escaped, the dashes of options as minus signs
// (so that they can be typed as shown), and no line taken for a request.
QString roff(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    static const QRegularExpression optionDash(QStringLiteral("(^|[\\s(\\[|-])-"));
    // Twice: "--" has two dashes and the second one's match needs the first one replaced.
    for (int pass = 0; pass < 2; ++pass)
        out.replace(optionDash, QStringLiteral("\\1\\-"));
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// A verb's usage on one line: --help breaks a long one, the manual page fills its own lines.
QString synopsis(const examora::Verb& verb)
{
    return QString::fromUtf8(verb.synopsis).simplified();
}

QString page(const QString& version, const QString& date)
{
    QString p;
    QTextStream s(&p);
    s << ".TH EXAMORA 1 \"" << date << "\" \"Examora " << version << "\" \"User Commands\"\n"
      << ".SH NAME\n"
      << "examora \\- quiz authoring for teachers: printed tests, practice quizzes and server "
         "exams\n"
      << ".SH SYNOPSIS\n"
      << ".B examora\n";
    for (const examora::Verb& verb : examora::verbs())
        s << ".br\n.B " << roff(synopsis(verb)) << '\n';
    s << ".br\n.B " << roff(QStringLiteral("examora --help | --version")) << '\n'
      << ".SH DESCRIPTION\n"
      << "Examora keeps a bank of questions in categories and turns it into a printed test with "
         "its answer key, a self-grading practice quiz page, or a server exam page that records "
         "students' results.\n"
      << ".PP\n"
      << "Started without arguments it opens its main window. Started with a command it works "
         "on the question bank without a window or a display: on the bank the program itself "
         "would open, under the same lock, so a command is refused while the program is open "
         "on that bank. A command prints its report and its messages on standard error.\n"
      << ".SH COMMANDS\n";
    for (const examora::Verb& verb : examora::verbs()) {
        s << ".TP\n.B " << roff(synopsis(verb)) << '\n';
        const QString description = QString::fromUtf8(verb.description);
        if (!description.isEmpty())
            s << roff(description) << '\n';
    }
    s << ".SH OPTIONS\n"
      << ".TP\n.BR \\-\\-help \", \" \\-h\n"
      << "Prints the usage and exits.\n"
      << ".TP\n.BR \\-\\-version \", \" \\-v\n"
      << "Prints the program's version and exits.\n"
      << ".SH EXIT STATUS\n"
      << ".TP\n.B 0\n"
      << "The command did its work as it stands: every question went in or out unchanged, or "
         "the page was written.\n"
      << ".TP\n.B 1\n"
      << "Some of the work was adapted or skipped, or a check refused it; the report or the "
         "message says which.\n"
      << ".TP\n.B 2\n"
      << "An error: an unknown command, wrong arguments, a file that cannot be read or "
         "written, or a bank that cannot be opened or is in use.\n"
      << ".SH FILES\n"
      << ".TP\n.I ~/.local/share/Examora/data.mdb\n"
      << "The user's question bank (in\n.B $XDG_DATA_HOME/Examora\nwhen that is set), copied "
         "from the installed fresh bank on the first start.\n"
      << ".TP\n.I ~/.config/Examora/Examora.conf\n"
      << "The settings (in\n.B $XDG_CONFIG_HOME/Examora\nwhen that is set).\n"
      << ".TP\n.I ~/.config/Examora/custom\\-words.txt\n"
      << "The words added to the spelling dictionary, one a line.\n"
      << ".TP\n.I /usr/share/examora/data.mdb\n"
      << "The fresh question bank of a first start.\n"
      << ".TP\n.I /usr/share/doc/examora/help/index.htm\n"
      << "The help pages.\n"
      << ".PP\n"
      << "A copy of the program whose own folder holds\n.I data.mdb\nruns on that file "
         "instead.\n";
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_manpage OUTPUT VERSION \"MONTH YEAR\"\n");
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    out.write(page(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])).toUtf8());
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
