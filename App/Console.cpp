/*
 * Each output call writes UTF-8 bytes plus a newline and flushes, so the text leaves at once even
 * when piped; neither filters, so callers pass outside text through printable first.
 */
#include "Console.h"

#include <cstdio>

namespace Console {

void line(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void note(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Surrogate halves lie above 0x9F, so emoji survive; "ESC[31m" comes out as "[31m".
        const char16_t u = c.unicode();
        // C0 controls (carriage return and escape among them), DEL and the C1 controls.
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        if (!control || u == u'\n' || u == u'\t')
            out.append(c);
    }
    return out;
}

} // namespace Console
