#pragma once

#include <QString>

#include <ostream>

// GoogleTest prints QString (and lists of them) as readable text in failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
