#pragma once

#include <QString>

// Number texts with the C library's printf, whose %f gives an exact half to the
// even neighbour as the platform's own formatting does (12.25 with "%.1f" is
// 12.2). QString::asprintf rounds such halves up instead.
namespace PrintfText {

QString format(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace PrintfText
