#pragma once

// Desktop services for the benchmarks and the help pictures: any message box is a failure of the
// run, every other service does nothing, and settings are kept in memory.

#include "platform/platform.h"

#include <QHash>
#include <cstdio>
#include <cstdlib>

namespace examora::quiet
{

class FailingPrompt : public Prompt
{
public:
    MessageAnswer show(const QString& text, const QString&, MessageIcon, MessageButtons) override
    {
        // The text goes to stderr before the exit, so the log tells which box came up. The call
        // never returns, so no answer has to be invented.
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(text));
        std::exit(1);
    }
};

class NoSaveAs : public SaveAsChooser
{
public:
    SaveAsChoice chooseSaveAs(const QString&) override { return {}; }
};

class NoOpen : public OpenChooser
{
public:
    QString chooseOpen(const QString&) override { return {}; }
    QStringList chooseOpenFiles(const QString&) override { return {}; }
};

class NoProgress : public ProgressBox
{
public:
    void start(const QString&, qint64) override {}
    bool advance(qint64) override { return true; }
    void finish() override {}
};

class NoOpener : public AddressOpener
{
public:
    void openAddress(const QUrl&) override {}
};

class NoPrinter : public TextPrinter
{
public:
    bool hasDefaultPrinter() override { return true; }
    bool printFile(const QString&, const PrintSettings&) override { return true; }
};

class FixedSettings : public Settings
{
public:
    // A key that was never written gives the caller's default d; writing a key again replaces its
    // value.
    QString read(const QString& key, const QString& d) override { return values.value(key, d); }
    void write(const QString& key, const QString& value) override { values.insert(key, value); }
    QHash<QString, QString> values;
};

struct QuietPlatform {
    explicit QuietPlatform(const QString& folder, const QUrl& helpSite = QUrl())
        : platform{prompt,   saveAs, open,   progress, opener,  printer,
                   settings, clock,  random, folder,   helpSite}
    {
    }
    FailingPrompt prompt;
    NoSaveAs saveAs;
    NoOpen open;
    NoProgress progress;
    NoOpener opener;
    NoPrinter printer;
    FixedSettings settings;
    SystemClock clock;
    SeededRandom random{1};
    // Stays last: members are constructed in the order of declaration, so the services above exist
    // by the time this one is initialised from them.
    Platform platform;
};

} // namespace examora::quiet
