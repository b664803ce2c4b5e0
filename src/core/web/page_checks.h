#pragma once

#include <QString>

#include <optional>
#include <span>

namespace examora
{

// What a server exam's settings are checked on before its page is written: the kind of page,
// the password and, when results are to be mailed, the address and the mail server.
struct PageSettings {
    bool serverExam = false;
    QString password;
    bool mailResults = false;
    QString email;
    QString mailServer;
};

// The entry a failed check is about, so that a window can show it.
enum class PageSettingsEntry { Password, Email, MailServer };

// One check of the settings, numbered as in the exam generator wizard's order of checks.
struct PageSettingsCheck {
    int number;
    bool (*fails)(const PageSettings&);
    QString message;
    PageSettingsEntry entry;
};

// The checks of the password and the mail settings in their order (the wizard's 5 to 12); the
// exam generator wizard and the command line apply them alike.
std::span<const PageSettingsCheck> pageSettingsChecks();

// The first of them that fails; none when all pass.
std::optional<PageSettingsCheck> failedPageSettingsCheck(const PageSettings& settings);

} // namespace examora
