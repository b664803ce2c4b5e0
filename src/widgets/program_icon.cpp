#include "widgets/program_icon.h"

#include <QDir>

// The icons live in a static library: naming their resource here keeps them in the program.
static void initProgramIconResource()
{
    Q_INIT_RESOURCE(program_icon);
}

namespace examora
{

QIcon program_icon()
{
    initProgramIconResource();
    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/examora/icons")).entryList(QDir::Files))
        icon.addFile(QStringLiteral(":/examora/icons/") + file);
    return icon;
}

} // namespace examora
