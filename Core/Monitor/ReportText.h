#pragma once

#include <QByteArrayView>
#include <QString>

// Text of diagnostic reports: bytes from outside the program, possibly cut
// anywhere by a read limit.
namespace ReportText {

// Decodes UTF-8. Each ill-formed sequence (its longest start that could still
// have become a character, or one stray byte) becomes one U+FFFD, so a character
// cut off at the end of the bytes costs one replacement and nothing else.
QString decode(QByteArrayView bytes);

// The first `count` user-perceived characters of `text`.
QString prefix(const QString &text, int count);

} // namespace ReportText
