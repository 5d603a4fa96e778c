/*
 * Formats into a stack buffer first and, when the text does not fit, a second time into a heap
 * buffer of the length the first pass reported.
 */
#include "PrintfText.h"

#include <QByteArray>

#include <clocale>
#include <cstdarg>
#include <cstdio>

#include <locale.h>

namespace PrintfText {

QString format(const char *format, ...)
{
    // A point for the decimals, whatever the process's locale (the application
    // takes the user's at start-up).
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    // Changes the calling thread only, and has to be undone before returning.
    const locale_t before = uselocale(c);
    va_list args;
    va_start(args, format);
    va_list again;
    // The first pass uses up args, so the second needs its own copy.
    va_copy(again, args);
    char small[128];
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    QString text;
    if (length < 0) {
        text = QString();
    } else if (size_t(length) < sizeof small) {
        text = QString::fromUtf8(small, length);
    } else {
        // One byte more for the closing zero: 128 characters no longer fit in small and get 129
        // bytes here.
        QByteArray big(length + 1, Qt::Uninitialized);
        std::vsnprintf(big.data(), big.size(), format, again);
        text = QString::fromUtf8(big.constData(), length);
    }
    va_end(again);
    uselocale(before);
    return text;
}

} // namespace PrintfText
