/*
 * Runs Qt's save dialog on a filter of description and pattern pairs, and finds the chosen file
 * type by looking up the returned filter text in the converted list.
 */
#include "platform/desktop_save_as.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace examora
{

QString DesktopSaveAs::dialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // A last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses, so "Text|*.txt;*.csv" becomes "Text (*.txt
        // *.csv)".
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

SaveAsChoice DesktopSaveAs::chooseSaveAs(const QString& filter)
{
    const QString filters = dialogFilter(filter);
    QString chosenFilter;
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QStringLiteral("Save As"), QString(), filters, &chosenFilter,
        QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return {};
    // A filter text that is not in the list gives -1, which becomes type 0.
    return {path, QFileInfo(path).fileName(),
            std::max(0, int(filters.split(QStringLiteral(";;")).indexOf(chosenFilter)))};
}

} // namespace examora
