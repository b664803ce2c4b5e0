#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace examora
{

class PageLines;
class RandomSource;

// A text placed between double quotes on a line of a server page's head: each line feed and
// then each carriage return becomes a blank, each double quote is doubled, blanks at both ends
// go. "%>" is written as %" & "> so that it cannot end the page's script block early, and a NUL
// character as " & Chr(0) & " so that the script's text holds none.
QString aspEscaped(const QString& text);
// The same, written straight into a page.
void writeAspEscaped(PageLines& out, QStringView text);

// The page's own file name between double quotes: the same as aspEscaped but with its blanks
// kept, since it must still name the file.
QString aspFileName(const QString& fileTitle);

// The date-time part of an exam identifier: the regional short date, a blank and the long time
// (without a time zone), with every blank replaced by "*".
QString examStamp(const QDateTime& time, const QLocale& locale = QLocale());

// The number part of an exam identifier, from 100000 to 1089999, for a draw 0 <= r < 1.
qint64 examNumber(double r);
constexpr qint64 kFirstExamNumber = 100000;
constexpr qint64 kLastExamNumber = 1089999;
constexpr qint64 kExamNumbers = kLastExamNumber - kFirstExamNumber + 1;

// Sixteen random bytes as 32 lower-case hex digits, four 32-bit values from `random`.
QString passwordSalt(RandomSource& random);

// What the head assigns to `password`: "sha256:" + salt + ":" + the SHA-256 of the UTF-8 bytes
// of salt followed by password, in lower-case hex. The engine hashes what is typed the same way.
QString passwordHash(const QString& password, const QString& salt);

} // namespace examora
