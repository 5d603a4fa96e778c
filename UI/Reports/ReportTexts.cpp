/*
 * Formats one session report for display, as plain texts, colours and maps that QML can read.
 * Durations and readings are cut to whole numbers by one helper, and the missing readings of a
 * report become a dash or are left out of the charts. The functions keep no state; the row colour
 * and the findings' dots share severityColor, and findings resolves its page names through
 * pageFor.
 */
#include "ReportTexts.h"

#include "Page.h"
#include "Theme.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString kDash = QStringLiteral("\u2014");

// Cuts toward zero instead of rounding, so 59.9 gives "59". The value must be finite and fit in a
// qint64, or the cast is undefined.
QString whole(double v)
{
    return QString::number(qint64(std::trunc(v)));
}

QVariantMap tile(const QString &big, const QString &small, const QString &label)
{
    return {{QStringLiteral("big"), big}, {QStringLiteral("small"), small}, {QStringLiteral("label"), label}};
}

QVariantMap chart(const QString &title, const QList<double> &values, double maximum, const QColor &color)
{
    QVariantList list;
    for (double v : values)
        list << v;
    return {{QStringLiteral("title"), title},     {QStringLiteral("values"), list},
            {QStringLiteral("maximum"), maximum}, {QStringLiteral("color"), color},
            {QStringLiteral("reported"), values.size() >= 2}};
}

} // namespace

QString ReportTexts::dateText(const QDateTime &started, const QLocale &locale)
{
    // The long date without its weekday and with the month's short name.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Takes the weekday out together with the comma or dot and the spaces after it: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy", and the next step makes it "MMM d, yyyy".
    format.remove(QRegularExpression(QStringLiteral("dddd[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // The short time, without seconds where the locale's has them.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // The separator goes with the seconds, so "h:mm:ss AP" becomes "h:mm AP"; a format without
    // seconds stays as it is.
    time.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    // Converted once, so that the date and the time belong to the same local moment even when the
    // conversion crosses midnight.
    const QDateTime local = started.toLocalTime();
    return locale.toString(local.date(), format.trimmed()) + QStringLiteral(", ") + locale.toString(local.time(), time);
}

QString ReportTexts::minutesText(double duration)
{
    return whole(duration / 60) + QStringLiteral(" min");
}

QString ReportTexts::summary(const SessionReport &report, const QLocale &locale)
{
    // Cut to whole seconds before the remainder is taken, so that both parts agree: 754.9 s gives
    // 754, shown as 12 min 34 s.
    const qint64 seconds = qint64(std::trunc(report.duration));
    return dateText(report.started, locale) + QStringLiteral(" · ") + whole(report.duration / 60)
           + QStringLiteral(" min ") + QString::number(seconds % 60) + QStringLiteral(" s · ") + report.verdict();
}

QColor ReportTexts::severityColor(const QString &severity)
{
    if (severity == QLatin1String("high"))
        return Theme::high();
    if (severity == QLatin1String("medium"))
        return Theme::medium();
    return Theme::role(Palette::accent);
}

QColor ReportTexts::rowColor(const SessionReport &report)
{
    // The severities form the outer loop, so a "high" finding wins wherever it stands: for a
    // medium finding followed by a high one, the first pass skips the medium one and returns the
    // high colour.
    for (const char *severity : {"high", "medium"})
        for (const SessionFinding &f : report.findings)
            if (f.severity == QLatin1String(severity))
                return severityColor(f.severity);
    return Theme::role(Palette::accent);
}

std::optional<Page> ReportTexts::pageFor(const QString &page)
{
    if (page == QLatin1String("Boost"))
        return Page(Page::boost);
    if (page == QLatin1String("Cleaner"))
        return Page(Page::cleaner);
    if (page == QLatin1String("Startup"))
        return Page(Page::startup);
    if (page == QLatin1String("Power"))
        return Page::tweaksPage(QStringLiteral("Power"));
    if (page == QLatin1String("Monitor"))
        return Page(Page::monitor);
    return std::nullopt;
}

QVariantList ReportTexts::tiles(const SessionReport &report)
{
    const auto gpu = report.avgGPU();
    const auto hottest = report.maxTemp();
    // A missing GPU load or temperature shows the dash with an empty unit, so it cannot be
    // mistaken for a reading of 0.
    return {tile(whole(report.avgCPU()), QStringLiteral("%"), QStringLiteral("Avg CPU")),
            tile(gpu ? whole(*gpu) : kDash, gpu ? QStringLiteral("%") : QString(), QStringLiteral("Avg GPU")),
            tile(hottest ? whole(*hottest) : kDash, hottest ? QStringLiteral("°C") : QString(), QStringLiteral("Hottest")),
            tile(whole(report.throttledSeconds()), QStringLiteral("s"), QStringLiteral("Throttled"))};
}

QVariantList ReportTexts::charts(const SessionReport &report)
{
    QList<double> cpu, gpu, temp;
    for (const SessionSample &s : report.samples) {
        cpu << s.cpu;
        // Samples without a reading are skipped, not counted as 0, so the three lists can differ
        // in length and a value's position need not be its sample's. Ten samples with a single GPU
        // value give a GPU chart that is marked as not reported.
        if (s.gpu)
            gpu << *s.gpu;
        if (const auto t = s.hottest())
            temp << *t;
    }
    // The maxima are fixed and not taken from the values, so charts of different sessions can be
    // compared by height.
    return {chart(QStringLiteral("CPU %"), cpu, 100, Theme::role(Palette::accent)),
            chart(QStringLiteral("GPU %"), gpu, 100, Theme::info()),
            chart(QStringLiteral("Temperature"), temp, 110, Theme::medium())};
}

// Both arguments go into one arg call, which fills the places in a single pass, so a "%1" inside
// the fix text is left alone.
QString ReportTexts::fixLine(const QString &fix)
{
    // The report's own text is escaped, so it shows as it is written.
    return QStringLiteral("<span style=\"font-weight:600; color:%1\">Fix: </span>%2")
        .arg(Theme::role(Palette::accent).name(), fix.toHtmlEscaped());
}

QVariantList ReportTexts::findings(const SessionReport &report)
{
    QVariantList list;
    for (const SessionFinding &f : report.findings) {
        // A finding without a known page stays in the list, with an empty page name and category.
        const auto page = pageFor(f.page);
        list << QVariantMap{{QStringLiteral("key"), f.key},
                            {QStringLiteral("title"), f.title},
                            {QStringLiteral("detail"), f.detail},
                            {QStringLiteral("fix"), f.fix},
                            {QStringLiteral("fixLine"), fixLine(f.fix)},
                            {QStringLiteral("dot"), severityColor(f.severity)},
                            {QStringLiteral("pageName"), page ? page->name() : QString()},
                            {QStringLiteral("pageCategory"), page ? page->category() : QString()}};
    }
    return list;
}
