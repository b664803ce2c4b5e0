/*
 * Answers the program's requests from queues that a test fills, and records what was asked. When a
 * queue runs dry the answer is a plain default: No, an empty choice, path or list, or 0.0. A test
 * queues on a member of TestPlatform, runs the program's code with its platform, then reads the
 * same member's lists.
 */
#include "scripted_platform.h"

#include "widgets/shared_commands.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <stdexcept>

namespace examora::test
{

MessageAnswer ScriptedPrompt::show(const QString& text, const QString& caption, MessageIcon icon,
                                   MessageButtons buttons)
{
    shown.append({text, caption, icon, buttons});
    // An Ok box takes nothing from the queue, so tests queue answers just for boxes that offer a
    // choice.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answers.isEmpty() ? MessageAnswer::No : answers.takeFirst();
}

SaveAsChoice ScriptedSaveAs::chooseSaveAs(const QString& filter)
{
    filters << filter;
    return choices.isEmpty() ? SaveAsChoice{} : choices.takeFirst();
}

void ScriptedSaveAs::choose(const QString& path, int fileType)
{
    choices.append({path, QFileInfo(path).fileName(), fileType});
}

QString ScriptedOpen::chooseOpen(const QString& filter)
{
    filters << filter;
    return paths.isEmpty() ? QString() : paths.takeFirst();
}

QStringList ScriptedOpen::chooseOpenFiles(const QString& filter)
{
    filters << filter;
    return fileLists.isEmpty() ? QStringList() : fileLists.takeFirst();
}

void ScriptedProgress::start(const QString& label, qint64 total)
{
    labels << label;
    steps << total;
    open = true;
}

bool ScriptedProgress::advance(qint64 done)
{
    advanced << done;
    // With cancelAt at 100, advance(99) goes on and advance(100) reports Cancel.
    return cancelAt < 0 || done < cancelAt;
}

void RecordingAddressOpener::openAddress(const QUrl& address)
{
    if (fails)
        throw std::runtime_error("no handler for " + address.toString().toStdString());
    opened << address;
}

bool RecordingPrinter::printFile(const QString& path, const PrintSettings& settings)
{
    // A refused job leaves no record; with takes at 2 the third job fails because printed already
    // holds two.
    if (!hasDefault || refuses || (takes >= 0 && printed.size() >= takes))
        return false;
    QFile f(path);
    QByteArray contents;
    if (f.open(QIODevice::ReadOnly))
        contents = f.readAll();
    const QCursor* pointer = QGuiApplication::overrideCursor();
    printed.append({path, contents, settings, pointer && pointer->shape() == Qt::WaitCursor});
    return true;
}

QString MemorySettings::read(const QString& key, const QString& defaultValue)
{
    return values.value(key, defaultValue);
}

void MemorySettings::write(const QString& key, const QString& value)
{
    values.insert(key, value);
    writes << key + QLatin1Char('=') + value;
}

QDateTime FixedClock::now()
{
    // The reading is handed out before the step: 9:30:15.250 first, then 9:30:15.251.
    const QDateTime t = time;
    time = time.addMSecs(stepMs);
    return t;
}

double ScriptedRandom::next()
{
    ++drawn;
    return values.isEmpty() ? 0.0 : values.takeFirst();
}

// platform is declared last in the struct, so the temporary folder exists by the time its path is
// read here.
TestPlatform::TestPlatform()
    : platform{prompt,
               saveAs,
               open,
               progress,
               addresses,
               printer,
               settings,
               clock,
               random,
               folder.path(),
               help_site(QDir(folder.path()).filePath(QStringLiteral("help")))}
{
}

} // namespace examora::test
