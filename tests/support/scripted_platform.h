#pragma once

// Scripted stand-ins for the desktop services: tests queue the answers of message boxes and
// choosers, and read back what the program asked and did.

#include "platform/platform.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

namespace examora::test
{

struct ShownMessage {
    QString text;
    QString caption;
    MessageIcon icon;
    MessageButtons buttons;
};

// Answers boxes from a queue; a Yes/No box with nothing queued is answered No.
class ScriptedPrompt : public Prompt
{
public:
    MessageAnswer show(const QString& text, const QString& caption, MessageIcon icon,
                       MessageButtons buttons) override;
    void answer(MessageAnswer a) { answers.append(a); }

    QList<ShownMessage> shown;
    QList<MessageAnswer> answers;
};

// Returns queued choices; with nothing queued the author cancels.
class ScriptedSaveAs : public SaveAsChooser
{
public:
    SaveAsChoice chooseSaveAs(const QString& filter) override;
    // Queues a choice of the full path `path` as the file type `fileType` of the filter; its
    // title is the file's name.
    void choose(const QString& path, int fileType = 0);

    QStringList filters;
    QList<SaveAsChoice> choices;
};

// Returns queued paths; with nothing queued the author cancels.
class ScriptedOpen : public OpenChooser
{
public:
    QString chooseOpen(const QString& filter) override;
    void choose(const QString& path) { paths.append(path); }
    // Several files at once: each call takes the next list queued.
    QStringList chooseOpenFiles(const QString& filter) override;
    void chooseFiles(const QStringList& files) { fileLists.append(files); }

    QStringList filters;
    QStringList paths;
    QList<QStringList> fileLists;
};

// Records what the progress box showed; the author presses Cancel once the bar reaches
// `cancelAt` (never when it is negative).
class ScriptedProgress : public ProgressBox
{
public:
    void start(const QString& label, qint64 steps) override;
    bool advance(qint64 done) override;
    void finish() override { open = false; }

    QStringList labels;
    QList<qint64> steps;
    QList<qint64> advanced;
    qint64 cancelAt = -1;
    bool open = false;
};

// Keeps every address; with `fails` set it throws as a faulty handler would, with an exception
// that is not one of the program's errors.
class RecordingAddressOpener : public AddressOpener
{
public:
    void openAddress(const QUrl& address) override;
    QList<QUrl> opened;
    bool fails = false;
};

struct PrintedFile {
    QString path;
    QByteArray contents; // the file as it was when it was handed to the printer
    PrintSettings settings;
    bool busy = false; // the busy pointer was showing
};

// Takes every job, as a default printer would; `hasDefault` false stands for a system without
// one, `refuses` for a printer that does not take the jobs, `takes` for one that takes that many
// and refuses the rest.
class RecordingPrinter : public TextPrinter
{
public:
    bool hasDefaultPrinter() override { return hasDefault; }
    std::optional<QSizeF> defaultPaperPoints() override { return paper; }
    bool printFile(const QString& path, const PrintSettings& settings) override;
    QList<PrintedFile> printed;
    bool hasDefault = true;
    std::optional<QSizeF> paper; // the default printer's paper in points
    bool refuses = false;
    int takes = -1;
};

class MemorySettings : public Settings
{
public:
    QString read(const QString& key, const QString& defaultValue) override;
    void write(const QString& key, const QString& value) override;
    QHash<QString, QString> values;
    QStringList writes; // "key=value" in the order written
};

class FixedClock : public Clock
{
public:
    QDateTime now() override;
    QDateTime time = QDateTime(QDate(2026, 12, 22), QTime(9, 30, 15, 250));
    int stepMs = 1; // each reading is this much later than the one before
};

// Gives queued values; with none queued, 0.
class ScriptedRandom : public RandomSource
{
public:
    double next() override;
    QList<double> values;
    int drawn = 0;
};

// One of each, and the Platform that windows and routines take; the bank's folder is a fresh
// temporary folder, and the help site its subfolder help.
struct TestPlatform {
    TestPlatform();
    ScriptedPrompt prompt;
    ScriptedSaveAs saveAs;
    ScriptedOpen open;
    ScriptedProgress progress;
    RecordingAddressOpener addresses;
    RecordingPrinter printer;
    MemorySettings settings;
    FixedClock clock;
    ScriptedRandom random;
    QTemporaryDir folder;
    Platform platform;
};

} // namespace examora::test
