/*
 * Takes a server exam from the Save As choice to a written page: the choice picks one of two
 * writers called with the same arguments, and a failure either returns is thrown into the handler
 * that reports it.
 */
#include "windows/web/create_asp.h"

#include "core/setting_number.h"
#include "core/web/page_files.h"
#include "platform/platform.h"
#include "widgets/shared_commands.h"

namespace examora
{

bool isPhpChoice(const SaveAsChoice& choice)
{
    // The ending is compared without case, so exam.PHP gets the PHP page even under the first file
    // type.
    return choice.fileType == kPhpPage ||
           choice.fileName.endsWith(QStringLiteral(".php"), Qt::CaseInsensitive);
}

void create_asp(Platform& platform, Database& store, const ServerExamOptions& options,
                const std::function<void()>& showServerPrompt,
                const std::vector<qint64>& questionIds)
{
    const SaveAsChoice choice = platform.saveAs.chooseSaveAs(kAspFilter);
    if (choice.fileName.isEmpty())
        return;
    try {
        const auto save = isPhpChoice(choice) ? save_php_page : save_server_page;
        if (const auto failure = save(store, choice.fileName, choice.fileTitle, options,
                                      platform.clock, platform.random, questionIds))
            throw *failure;
        // The page is already written here; a Server setting of 1 only skips the prompt.
        if (settingAsNumber(
                platform.settings.read(QStringLiteral("Server"), QStringLiteral("0"))) == 1)
            return;
    } catch (const Error& error) {
        report_critical_error(platform.prompt, error);
        return;
    }
    if (showServerPrompt)
        showServerPrompt();
}

} // namespace examora
