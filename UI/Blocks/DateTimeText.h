#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// A moment as the pages write it.
namespace DateTimeText {

// The locale's medium date and short time ("Dec 27, 2026, 5:16 PM").
QString medium(const QDateTime &time, const QLocale &locale = QLocale());

} // namespace DateTimeText
