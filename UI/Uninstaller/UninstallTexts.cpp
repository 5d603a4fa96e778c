/*
 * Builds the Uninstaller page's wording from the values passed in and keeps no state between
 * calls. The relative date is the involved part: relative() puts the two dates in order, counts
 * whole calendar months, falls back to elapsed seconds below one month, and leaves the wording to
 * phrase(). The caller supplies the current time, so the clock is not read here. displayPath()
 * shortens paths under the home folder, and the other functions put together fixed text, names,
 * counts and sizes.
 */
#include "UninstallTexts.h"

#include "Platform/SystemRoot.h"
#include "System/ByteCount.h"


namespace {

// Whole months from `from` to `to` (to at or after from).
int wholeMonths(const QDateTime &from, const QDateTime &to)
{
    const QDate a = from.date();
    const QDate b = to.date();
    // Counts calendar months first, then takes one off if the last is incomplete: 20 January 15:00
    // to 20 March 10:00 gives 2, but two months on is 15:00, past the end, so the result is 1.
    int months = (b.year() - a.year()) * 12 + (b.month() - a.month());
    if (months > 0 && from.addMonths(months) > to)
        --months;
    return months;
}

// "3 weeks ago", "in 3 weeks"; the named form for one of the unit.
QString phrase(qint64 n, const char *unit, bool past, const char *lastName = nullptr, const char *nextName = nullptr)
{
    // Hours, minutes and seconds pass no names, so one of them reads "1 hour ago" or "in 1 hour".
    if (n == 1 && lastName)
        return QString::fromUtf8(past ? lastName : nextName);
    const QString amount =
        QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(unit) + (n == 1 ? QString() : QStringLiteral("s"));
    return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
}

} // namespace

namespace UninstallTexts {

QString relative(const QDateTime &then, const QDateTime &now)
{
    const bool past = then <= now;
    const QDateTime from = past ? then : now;
    const QDateTime to = past ? now : then;
    const int months = wholeMonths(from, to);
    // The division drops the remainder, so 23 months still read "last year".
    if (months >= 12)
        return phrase(months / 12, "year", past, "last year", "next year");
    if (months >= 1)
        return phrase(months, "month", past, "last month", "next month");
    const qint64 seconds = from.secsTo(to);
    // Days are spans of 86400 seconds, not calendar days: 23 hours back reads "23 hours ago" even
    // across midnight.
    const qint64 days = seconds / 86400;
    if (days >= 7)
        return phrase(days / 7, "week", past, "last week", "next week");
    if (days >= 1)
        return phrase(days, "day", past, "yesterday", "tomorrow");
    if (seconds >= 3600)
        return phrase(seconds / 3600, "hour", past);
    if (seconds >= 60)
        return phrase(seconds / 60, "minute", past);
    if (seconds >= 1)
        return phrase(seconds, "second", past);
    return QStringLiteral("now");
}

QString used(const std::optional<QDateTime> &lastUsed, const QDateTime &now)
{
    if (!lastUsed)
        return QStringLiteral("Never opened (or unknown)");
    return QStringLiteral("Used ") + relative(*lastUsed, now);
}

QString size(const std::optional<qint64> &bytes)
{
    return bytes ? ByteCount::fileText(*bytes) : QStringLiteral("\u2026");
}

QString details(const std::optional<QString> &version, const std::optional<QString> &bundleID)
{
    QStringList parts;
    if (version)
        parts << QStringLiteral("Version ") + *version;
    if (bundleID)
        parts << *bundleID;
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString leftoversHeading(qsizetype count)
{
    return QStringLiteral("Leftovers in your Library (%1)").arg(count);
}

QString displayPath(const QString &path, const QString &home)
{
    const QString shown = SystemRoot::macPath(path);
    const QString house = SystemRoot::macPath(home);
    // An empty home would match every absolute path below and turn /Applications into
    // ~/Applications.
    if (house.isEmpty() || house == QLatin1String("/"))
        return shown;
    if (shown == house)
        return QStringLiteral("~");
    // The added slash keeps /Users/me2 from matching the home /Users/me. The cut leaves the path's
    // own slash, so /Users/me/Library becomes ~/Library.
    if (shown.startsWith(house + QLatin1Char('/')))
        return QLatin1Char('~') + shown.mid(house.size());
    return shown;
}

QString hint()
{
    return QStringLiteral("Pick an app on the left to see its leftovers. Apple's apps aren't listed.");
}

QString uninstallLabel(const QString &name)
{
    return QStringLiteral("Uninstall ") + name;
}

QString alertMessage(const QString &name)
{
    return QStringLiteral("Uninstall ") + name + QLatin1Char('?');
}

QString alertInformative(qsizetype leftovers)
{
    return QStringLiteral("The app and ") + QString::number(leftovers)
           + QStringLiteral(" leftover item(s) go to the Trash. You can put them back from the Trash until you empty it.");
}

QString doneToast(const QString &name, qint64 totalBytes)
{
    return name + QStringLiteral(" and its leftovers (") + ByteCount::fileText(totalBytes)
           + QStringLiteral(") moved to the Trash.");
}

} // namespace UninstallTexts
