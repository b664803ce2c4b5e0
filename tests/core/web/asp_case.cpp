/*
 * Puts together the VBScript run file for one request against a page and judges the outcome of the
 * run. The id and password come from the page's own head lines, so the host is set up to match the
 * page under test.
 */
#include "asp_case.h"

#include <QFile>

namespace examora::test
{

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray headValue(const QByteArray& vbs, const QByteArray& name)
{
    // With the name "id", the line "id = 7" is cut after 2 + 3 characters and leaves "7"; trimming
    // also drops the CR of a CR LF ending. The first match wins.
    for (const QByteArray& line : vbs.split('\n'))
        if (line.startsWith(name + " = "))
            return line.mid(name.size() + 3).trimmed();
    return {};
}

QByteArray caseRun(const QByteArray& host, const QByteArray& fixture, const QByteArray& pageVbs,
                   const QByteArray& caseText, const QByteArray& prelude)
{
    // The order matters: the host values and the prelude are set before the case text, CaseRequest
    // runs before the page, and CaseChecks after it.
    return host + "\r\n" + fixture + "\r\nHostExamId = " + headValue(pageVbs, "id") +
           "\r\nHostStoredPassword = " + headValue(pageVbs, "password") + "\r\n" + prelude +
           "\r\n" + caseText + "\r\nCaseRequest\r\n" + pageVbs + "\r\nCaseChecks\r\nHostFinish\r\n";
}

QString runProblem(const QString& name, const ScriptRun& run)
{
    if (!run.finished)
        return name + QStringLiteral(": cscript did not finish\n") + run.report();
    // A negative count stands for a run without its closing line.
    if (run.passed < 0)
        return name + QStringLiteral(": no closing line (a VBScript error stopped it)\n") +
               run.report();
    // A run in which nothing was checked fails too.
    if (run.failed != 0 || run.passed == 0)
        return name + QStringLiteral(": checks failed\n") + run.report();
    return {};
}

} // namespace examora::test
