/*
 * Writes a practice page to the file chosen and offers to open it; the file type picks the writer,
 * and both writers hand back their failure in the same form, so one test serves for both.
 */
#include "windows/web/create_java.h"

#include "core/version.h"
#include "core/web/asp_values.h"
#include "core/web/page_files.h"
#include "platform/platform.h"
#include "widgets/shared_commands.h"

namespace examora
{

void create_java(Platform& platform, Database& store, const QString& title,
                 const QString& instructions)
{
    const SaveAsChoice choice = platform.saveAs.chooseSaveAs(kPracticePageFilter);
    if (choice.fileName.isEmpty())
        return;

    // Only the modern page takes a salt, so random numbers are drawn for that type alone.
    const auto failure =
        choice.fileType == kModernPracticePage
            ? save_modern_practice_page(store, choice.fileName, title, instructions,
                                        passwordSalt(platform.random))
            : save_practice_page(store, choice.fileName, title, instructions);
    if (failure) {
        report_critical_error(platform.prompt, *failure);
        return;
    }

    const MessageAnswer view = platform.prompt.show(
        QStringLiteral("The file ") + choice.fileTitle +
            QStringLiteral(" has been created.  Would you like to view it in the default web "
                           "browser?"),
        kProgramTitle, MessageIcon::None, MessageButtons::YesNo);
    // The question names the short title, while the address is built from the full path.
    if (view == MessageAnswer::Yes)
        open_address(platform.addresses, QUrl::fromLocalFile(choice.fileName));
}

} // namespace examora
