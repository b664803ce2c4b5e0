#pragma once

#include "core/error.h"

#include <QString>
#include <optional>

namespace examora
{

class Settings;

// Where this run keeps its question bank and finds its help pages.
struct BankLocation {
    // The folder of data.mdb: its scratch file and lock, and the printed test and key, go
    // there too.
    QString bankFolder;
    // The folder of the help site (its pages are under help/ inside it).
    QString helpFolder;
    // Set when a first start could not make the bank; the start-up shows it as its error.
    std::optional<Error> error;
};

// The setting ("1") that records that a bank was made for this user in their data folder.
inline const QString kBankMadeSetting = QStringLiteral("BankMade");

// Decides where the bank is, for the program and for any other entry point alike.
//
// A program whose folder holds data.mdb or data1.mdb runs portably on that folder. A program
// installed under a prefix (its folder's ../share/examora holds the template data.mdb, and
// ../share/doc/examora/help the help site) keeps its bank in the user's data folder
// (QStandardPaths::AppDataLocation, so the application name must be set): on the first start the
// template is copied there and the settings record it; from then on a missing bank is the
// start-up's missing-file error, never a new empty bank. Otherwise the program's own folder is
// used, and the start-up reports the missing file.
BankLocation locateBank(const QString& programFolder, Settings& settings);

// The folder of an installed program's shared files: programFolder/../share/examora.
QString installedShareFolder(const QString& programFolder);
// The help site of an installed program, with its documentation:
// programFolder/../share/doc/examora/help.
QString installedHelpFolder(const QString& programFolder);

} // namespace examora
