#pragma once

// One request of a case file of asp/cases against a generated page, as a run file for Wine's
// cscript: the test host, the fixture exam's helpers, the case, and the page turned into
// VBScript.

#include "wine_cscript.h"

#include <QByteArray>
#include <QString>

namespace examora::test
{

// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// The value of a head line "name = <value>" as it stands in the page.
QByteArray headValue(const QByteArray& vbs, const QByteArray& name);

// The run file of one case: the host, the fixture, the page's id and password, the prelude (the
// case's own variables), the case file, its request, the page and its checks.
QByteArray caseRun(const QByteArray& host, const QByteArray& fixture, const QByteArray& pageVbs,
                   const QByteArray& caseText, const QByteArray& prelude = {});

// Empty when a run's checks all passed; otherwise what went wrong, with the run's output.
QString runProblem(const QString& name, const ScriptRun& run);

} // namespace examora::test
