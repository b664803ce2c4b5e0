#include "windows/web/create_java.h"

#include "core/error.h"
#include "core/version.h"
#include "core/web/page_file.h"
#include "core/web/practice_page.h"
#include "platform/platform.h"
#include "widgets/shared_commands.h"

#include <QFile>

namespace examora
{

void create_java(Platform& platform, Database& store, const QString& title,
                 const QString& instructions)
{
    const SaveAsChoice choice = platform.saveAs.chooseSaveAs(kPracticePageFilter);
    if (choice.fileName.isEmpty())
        return;

    QFile file(choice.fileName);
    try {
        open_page_file(file);
        write_practice_page(file, store, title, instructions);
        file.close();
    } catch (const Error& error) {
        file.close();
        report_critical_error(platform.prompt, error);
        return;
    }

    const MessageAnswer view = platform.prompt.show(
        QStringLiteral("The file ") + choice.fileTitle +
            QStringLiteral(" has been created.  Would you like to view it in the default web "
                           "browser?"),
        kProgramTitle, MessageIcon::None, MessageButtons::YesNo);
    if (view == MessageAnswer::Yes)
        open_address(platform.addresses, QStringLiteral("file://") + choice.fileName);
}

} // namespace examora
