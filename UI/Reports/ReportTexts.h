#pragma once

#include "Boost/SessionReport.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariantList>

#include <optional>

class Page;

// The texts, figures and colours of the Session reports page, from one report:
// its row in the list, the detail's summary, stat tiles, charts and findings.
class ReportTexts
{
public:
    // The start in the locale's abbreviated date and short time ("Jun 9, 2024, 5:40 PM").
    static QString dateText(const QDateTime &started, const QLocale &locale = QLocale::system());
    // Whole minutes: "1 min" for 118 s.
    static QString minutesText(double duration);
    // "<date> · 12 min 34 s · <verdict>".
    static QString summary(const SessionReport &report, const QLocale &locale = QLocale::system());
    // The danger colour when a finding is "high", else the warning colour for
    // "medium", else the accent.
    static QColor rowColor(const SessionReport &report);
    static QColor severityColor(const QString &severity);
    // The page a finding's "page" names; nothing for any other text.
    static std::optional<Page> pageFor(const QString &page);

    // {big, small, label} of Avg CPU, Avg GPU, Hottest and Throttled.
    static QVariantList tiles(const SessionReport &report);
    // {title, values, maximum, color, reported} of the CPU, GPU and temperature charts;
    // a chart of fewer than two values is not reported.
    static QVariantList charts(const SessionReport &report);
    // "Fix: " in the accent, then the fix as written: styled text with the fix escaped.
    static QString fixLine(const QString &fix);
    // {key, title, detail, fix, fixLine, dot, pageName, pageCategory} in the report's order.
    static QVariantList findings(const SessionReport &report);
};
