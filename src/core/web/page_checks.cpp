#include "core/web/page_checks.h"

#include "core/store/value.h"

namespace examora
{

namespace
{

// The characters that would break the server page's head or the engine's mail and score
// requests.
constexpr QStringView kNotInPassword = u"\" =&";
constexpr QStringView kNotInMail = u"\"=&";

bool holdsAnyOf(const QString& text, QStringView characters)
{
    for (QChar c : characters)
        if (text.contains(c))
            return true;
    return false;
}

} // namespace

std::span<const PageSettingsCheck> pageSettingsChecks()
{
    using Entry = PageSettingsEntry;
    // The mail boxes are looked at as they are: while mailing is not chosen they are empty.
    static const PageSettingsCheck checks[] = {
        {5, [](const PageSettings& s) { return s.serverExam && isBlank(s.password); },
         QStringLiteral("Examora requires you to enter a password when saving student scores to "
                        "a database."),
         Entry::Password},
        {6, [](const PageSettings& s) { return s.mailResults && isBlank(s.email); },
         QStringLiteral("Examora requires you to enter an email address to send scores to."),
         Entry::Email},
        {7, [](const PageSettings& s) { return s.mailResults && isBlank(s.mailServer); },
         QStringLiteral("Examora requires you to enter a pop mail server address to route email."),
         Entry::MailServer},
        // "*@*": an at sign anywhere.
        {8, [](const PageSettings& s) { return s.mailResults && !s.email.contains(u'@'); },
         QStringLiteral("Examora requires you to enter an email address in the form "
                        "yourname@yourserver.com (.org, .net, etc)"),
         Entry::Email},
        // "*.*.*": two full stops anywhere.
        {9, [](const PageSettings& s) { return s.mailResults && s.mailServer.count(u'.') < 2; },
         QStringLiteral("Examora requires you to enter a pop mail server address in the form "
                        "xxxxx.xxxxx.xxxxx"),
         Entry::MailServer},
        // The password is tested whichever kind is chosen: the practice quiz keeps its text.
        {10, [](const PageSettings& s) { return holdsAnyOf(s.password, kNotInPassword); },
         QStringLiteral("Your password cannot contain the & = or \" characters, or blank "
                        "spaces.  Please modify."),
         Entry::Password},
        {11, [](const PageSettings& s) { return holdsAnyOf(s.email, kNotInMail); },
         QStringLiteral(
             "Your email address cannot contain the & = or \" characters.  Please modify."),
         Entry::Email},
        {12, [](const PageSettings& s) { return holdsAnyOf(s.mailServer, kNotInMail); },
         QStringLiteral(
             "Your mail server name cannot contain the & = or \" characters.  Please modify."),
         Entry::MailServer},
    };
    return checks;
}

std::optional<PageSettingsCheck> failedPageSettingsCheck(const PageSettings& settings)
{
    for (const PageSettingsCheck& check : pageSettingsChecks())
        if (check.fails(settings))
            return check;
    return std::nullopt;
}

} // namespace examora
