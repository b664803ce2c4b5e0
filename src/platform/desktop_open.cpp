/*
 * Asks the user for files to open through Qt's modal file dialogs, placed over the active window.
 * The filter goes through DesktopSaveAs::dialogFilter, so open and save dialogs share one
 * conversion.
 */
#include "platform/desktop_open.h"

#include "platform/desktop_save_as.h"

#include <QApplication>
#include <QFileDialog>

namespace examora
{

QString DesktopOpen::chooseOpen(const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Open"),
                                        QString(), DesktopSaveAs::dialogFilter(filter));
}

// Cancelling gives an empty list, as it gives an empty string in chooseOpen.
QStringList DesktopOpen::chooseOpenFiles(const QString& filter)
{
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), QStringLiteral("Open"),
                                         QString(), DesktopSaveAs::dialogFilter(filter));
}

} // namespace examora
