/*
 * Shows a modal QMessageBox over the active window and maps the pressed button to a MessageAnswer.
 */
#include "platform/desktop_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace examora
{

MessageAnswer DesktopPrompt::show(const QString& text, const QString& caption, MessageIcon icon,
                                  MessageButtons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    // Lines may be separated by a lone carriage return; show them as lines.
    QString shown = text;
    // The pair goes first: with lone returns replaced first, "a\r\nb" would become two line breaks
    // instead of one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    // Without this Qt guesses the format, and text that looks like HTML would be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(icon == MessageIcon::Information ? QMessageBox::Information
                : icon == MessageIcon::Critical  ? QMessageBox::Critical
                                                 : QMessageBox::NoIcon);
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    // A one-button box answers Ok however it was closed.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // Anything but Yes counts as No, closing the box included.
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace examora
