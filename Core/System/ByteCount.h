#pragma once

#include <QString>
#include <QtGlobal>

// Sizes in bytes as the Mac writes file sizes: decimal units (1 KB = 1,000 bytes),
// "Zero KB" for nothing, whole bytes and kilobytes, one decimal for megabytes and
// two from gigabytes up, trailing zeros dropped ("1 byte", "512 bytes", "1 KB",
// "12.3 MB", "1.5 GB"). Exact halves round to even, as the platform's formatter does.
namespace ByteCount {

QString fileText(qint64 bytes);

} // namespace ByteCount
