#include "core/print/replace_together.h"

#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <set>
#include <unistd.h>

namespace examora
{

namespace
{

// The journal's first line: what tells it from a file of the same name that is not one.
const QByteArray kJournalHead = QByteArrayLiteral("examora replacement\n");
const QString kJournalSuffix = QStringLiteral(".replacing");
// A journal's next state is written here and then takes the journal's name.
const QString kNextStateSuffix = QStringLiteral(".new");

Error fileAccessError()
{
    return Error(ErrorNumber::FileAccess, QStringLiteral("Path/File access error"));
}

Error deviceError()
{
    return Error(ErrorNumber::DeviceError, QStringLiteral("Device I/O error"));
}

void step(const ReplaceHook& hook, ReplaceStep which, const QString& path)
{
    if (hook)
        hook(which, path);
}

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Why a file could not be made: its folder is missing or may not be written, or else.
Error createError(const QString& path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return Error(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    if (!QFileInfo(info.absolutePath()).isWritable())
        return Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied"));
    return fileAccessError();
}

void syncFolder(const ReplaceHook& hook, const QString& folder)
{
    step(hook, ReplaceStep::Flush, folder);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // the names are there; only their durability is less certain
    ::fsync(fd);
    ::close(fd);
}

// std::rename, unlike QFile::rename, replaces an existing file in one step.
void renameOver(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw fileAccessError();
}

void removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw fileAccessError();
}

void discard(const ReplaceHook& hook, const QString& path)
{
    if (!exists(path))
        return;
    step(hook, ReplaceStep::Discard, path);
    removeFile(path);
}

// Makes a file that must not exist yet, fills it and flushes it to disk, with a step before
// each of the three: `kind` before it is made and filled (on `subject`'s behalf), Flush before
// it goes to disk.
void writeFile(const ReplaceHook& hook, ReplaceStep kind, const QString& subject,
               const QString& path, const std::function<void(QFile&)>& fill)
{
    QFile file(path);
    step(hook, kind, subject);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw createError(path);
    step(hook, kind, subject);
    fill(file);
    step(hook, ReplaceStep::Flush, path);
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throw deviceError();
    file.close();
}

void writeBytes(QFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throw deviceError();
}

// Eight letters and digits that keep one run's temporary names apart from any other's.
QString randomTag()
{
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 8; ++i)
        tag += QLatin1Char(kDigits[QRandomGenerator::global()->bounded(int(sizeof kDigits) - 1)]);
    return tag;
}

enum class State {
    Preparing, // the temporary files may be incomplete: undone by discarding them
    Complete,  // every new text and kept copy is on disk: carried to its end
    Undoing,   // a step of the end failed: the kept copies go back
};

const char* stateName(State state)
{
    switch (state) {
    case State::Preparing:
        return "preparing";
    case State::Complete:
        return "complete";
    case State::Undoing:
        return "undoing";
    }
    return "";
}

struct Entry {
    QString path;  // the file, absolute
    QString fresh; // its new text; empty when the file is removed
    QString kept;  // the copy of its old text; empty when none is kept
    bool existed = false;

    bool removal() const { return fresh.isEmpty(); }
};

struct Journal {
    QString path;
    State state = State::Preparing;
    std::vector<Entry> entries;

    QString folder() const { return QFileInfo(path).absolutePath(); }
    // The folders whose names the replacement changes.
    std::set<QString> folders() const
    {
        std::set<QString> all{folder()};
        for (const Entry& e : entries)
            all.insert(QFileInfo(e.path).absolutePath());
        return all;
    }
};

// Names are kept relative to the journal's folder, so a folder moved or mounted elsewhere after
// a crash (a memory stick) is still finished right.
QByteArray journalText(const Journal& journal)
{
    const QDir here(journal.folder());
    QJsonArray files;
    for (const Entry& e : journal.entries) {
        QJsonObject file;
        file[QStringLiteral("file")] = here.relativeFilePath(e.path);
        if (!e.fresh.isEmpty())
            file[QStringLiteral("new")] = here.relativeFilePath(e.fresh);
        if (!e.kept.isEmpty())
            file[QStringLiteral("kept")] = here.relativeFilePath(e.kept);
        file[QStringLiteral("existed")] = e.existed;
        files.append(file);
    }
    QJsonObject root;
    root[QStringLiteral("state")] = QString::fromLatin1(stateName(journal.state));
    root[QStringLiteral("files")] = files;
    return kJournalHead + QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

// The journal at `path`; none when the file is not one of this program's. A journal cut short
// while it was first written is read as one preparing nothing: no temporary file was made
// before it was whole.
std::optional<Journal> readJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileAccessError();
    const QByteArray bytes = file.readAll();
    Journal journal;
    journal.path = QFileInfo(path).absoluteFilePath();
    if (!bytes.startsWith(kJournalHead)) {
        if (kJournalHead.startsWith(bytes))
            return journal;
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes.mid(kJournalHead.size()));
    if (!document.isObject())
        return journal;
    const QJsonObject root = document.object();
    const QString state = root.value(QStringLiteral("state")).toString();
    if (state == QLatin1String(stateName(State::Complete)))
        journal.state = State::Complete;
    else if (state == QLatin1String(stateName(State::Undoing)))
        journal.state = State::Undoing;
    const QDir here(journal.folder());
    const auto named = [&](const QJsonObject& file, const char* key) {
        const QString name = file.value(QLatin1String(key)).toString();
        return name.isEmpty() ? QString() : QDir::cleanPath(here.absoluteFilePath(name));
    };
    for (const QJsonValue& value : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        journal.entries.push_back({named(file, "file"), named(file, "new"), named(file, "kept"),
                                   file.value(QStringLiteral("existed")).toBool()});
    }
    return journal;
}

void writeFirstJournal(const ReplaceHook& hook, const Journal& journal)
{
    writeFile(hook, ReplaceStep::WriteJournal, journal.path, journal.path,
              [&](QFile& file) { writeBytes(file, journalText(journal)); });
    syncFolder(hook, journal.folder());
}

// Moves the journal to its next state in one rename; `journal` takes the state once the file
// has it.
void writeState(const ReplaceHook& hook, Journal& journal, State state)
{
    Journal next = journal;
    next.state = state;
    const QString nextPath = journal.path + kNextStateSuffix;
    try {
        writeFile(hook, ReplaceStep::WriteJournal, nextPath, nextPath,
                  [&](QFile& file) { writeBytes(file, journalText(next)); });
        step(hook, ReplaceStep::WriteJournal, journal.path);
        renameOver(nextPath, journal.path);
    } catch (...) {
        QFile::remove(nextPath);
        throw;
    }
    journal.state = state;
    syncFolder(hook, journal.folder());
}

void syncFolders(const ReplaceHook& hook, const Journal& journal)
{
    for (const QString& folder : journal.folders())
        syncFolder(hook, folder);
}

// The journal's temporary files and kept copies go, then the journal: what is left is the
// files as they now stand.
void discardAll(const ReplaceHook& hook, const Journal& journal)
{
    for (const Entry& e : journal.entries) {
        discard(hook, e.fresh);
        discard(hook, e.kept);
    }
    syncFolders(hook, journal);
    discard(hook, journal.path);
    syncFolder(hook, journal.folder());
}

// The new texts take their names and the files to remove go, in order. A new text already gone
// took its name before.
void putInPlace(const ReplaceHook& hook, const Journal& journal)
{
    for (const Entry& e : journal.entries) {
        if (e.removal()) {
            if (!e.existed)
                continue;
            step(hook, ReplaceStep::Remove, e.path);
            removeFile(e.path);
        } else if (exists(e.fresh)) {
            step(hook, ReplaceStep::PutInPlace, e.path);
            renameOver(e.fresh, e.path);
        }
    }
}

// Gives the files put in place so far their old text back, the last placed first: a kept copy
// takes its name again, a file that did not exist before goes again.
void putBack(const ReplaceHook& hook, const Journal& journal)
{
    for (auto e = journal.entries.rbegin(); e != journal.entries.rend(); ++e) {
        if (!e->kept.isEmpty() && exists(e->kept)) {
            step(hook, ReplaceStep::PutBack, e->path);
            renameOver(e->kept, e->path);
        } else if (!e->existed && !e->removal() && !exists(e->fresh) && exists(e->path)) {
            step(hook, ReplaceStep::PutBack, e->path);
            removeFile(e->path);
        }
    }
}

// Undoes a replacement whose end failed, and throws nothing of its own: when it cannot even
// begin, the journal stays complete and the next run carries it to its end.
void undo(const ReplaceHook& hook, Journal& journal)
{
    try {
        writeState(hook, journal, State::Undoing);
        putBack(hook, journal);
        discardAll(hook, journal);
    } catch (const Error&) {
    }
}

// Carries a complete replacement to its end; when a step fails it is undone and the error
// thrown. The end's clearing up may fail without harm: the next run clears what is left.
void finishComplete(const ReplaceHook& hook, Journal& journal)
{
    try {
        putInPlace(hook, journal);
    } catch (...) {
        undo(hook, journal);
        throw;
    }
    try {
        syncFolders(hook, journal);
        discardAll(hook, journal);
    } catch (const Error&) {
    }
}

void finish(const ReplaceHook& hook, Journal& journal)
{
    switch (journal.state) {
    case State::Preparing:
        discardAll(hook, journal);
        break;
    case State::Complete:
        finishComplete(hook, journal);
        break;
    case State::Undoing:
        putBack(hook, journal);
        discardAll(hook, journal);
        break;
    }
}

} // namespace

void finish_interrupted_replacements(const QString& folder, const ReplaceHook& hook)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*") + kJournalSuffix},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        std::optional<Journal> journal = readJournal(dir.filePath(name));
        if (!journal)
            continue;
        // A next state that did not take the journal's name is no state at all.
        discard(hook, journal->path + kNextStateSuffix);
        finish(hook, *journal);
    }
}

void replace_together(const std::vector<FileToWrite>& files, const ReplaceHook& hook)
{
    if (files.empty())
        return;
    // What an earlier run left is finished first: the files stand as it left them.
    std::set<QString> folders;
    for (const FileToWrite& file : files)
        folders.insert(QFileInfo(file.path).absolutePath());
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            throw Error(ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
        finish_interrupted_replacements(folder, hook);
    }

    Journal journal;
    journal.path = QFileInfo(files.front().path).absoluteFilePath() + kJournalSuffix;
    const QString tag = randomTag();
    for (size_t i = 0; i < files.size(); ++i) {
        Entry e;
        e.path = QFileInfo(files[i].path).absoluteFilePath();
        e.existed = QFileInfo::exists(e.path);
        if (files[i].write)
            e.fresh = e.path + QLatin1Char('.') + tag + QStringLiteral(".new");
        // The last file needs no copy: when it cannot take its name it is left as it was, and
        // once it has, nothing remains that could fail.
        if (e.existed && i + 1 < files.size())
            e.kept = e.path + QLatin1Char('.') + tag + QStringLiteral(".old");
        journal.entries.push_back(e);
    }

    writeFirstJournal(hook, journal);
    try {
        for (size_t i = 0; i < files.size(); ++i) {
            const Entry& e = journal.entries[i];
            if (e.removal())
                continue;
            writeFile(hook, ReplaceStep::WriteNew, e.path, e.fresh,
                      [&](QFile& file) { files[i].write(file); });
            const QFileInfo old(e.path);
            QFile::setPermissions(e.fresh, e.existed && old.isFile()
                                               ? old.permissions()
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup |
                                                     QFileDevice::ReadOther);
        }
        for (const Entry& e : journal.entries) {
            if (e.kept.isEmpty())
                continue;
            QFile old(e.path);
            writeFile(hook, ReplaceStep::KeepOld, e.path, e.kept, [&](QFile& copy) {
                if (!old.open(QIODevice::ReadOnly))
                    throw fileAccessError();
                while (!old.atEnd()) {
                    const QByteArray chunk = old.read(1 << 16);
                    if (old.error() != QFileDevice::NoError)
                        throw fileAccessError();
                    writeBytes(copy, chunk);
                }
            });
        }
        syncFolders(hook, journal);
        writeState(hook, journal, State::Complete);
    } catch (...) {
        // Once the journal is complete the replacement goes on to its end: only the flush of
        // its folder can have failed.
        if (journal.state != State::Complete) {
            try {
                discardAll(hook, journal);
            } catch (const Error&) {
                // Left for the next run, which finds the journal still preparing.
            }
            throw;
        }
    }
    finishComplete(hook, journal);
}

} // namespace examora
