/*
 * Turns a crash group into the strings its card shows and into the question for the assistant. The
 * functions keep no state: the caller passes in the group, the history and the locale, and a text
 * is built afresh on each call. A card's change line takes two steps, `changesBefore` to pick the
 * entries and `changesText` to word them.
 */
#include "CrashTexts.h"

#include "DateTimeText.h"

namespace {

constexpr qint64 kDaySeconds = 86400;
constexpr int kChangesShown = 4;

// The first present value of a report field, in the group's order.
std::optional<QString> firstPresent(const CrashGroup &group, std::optional<QString> CrashReport::*field)
{
    // The first report holding the field wins, so an older report can supply an exception that the
    // newest one lacks.
    for (const CrashReport &r : group.reports)
        if (r.*field)
            return r.*field;
    return std::nullopt;
}

// A report's text as one line: line breaks and other control characters,
// which a report file may hold, become spaces.
QString oneLine(QString text)
{
    // Each character is replaced by one space, so the length stays the same and "\r\n" becomes two
    // spaces.
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

namespace CrashTexts {

QString tint(CrashReport::Kind kind)
{
    switch (kind) {
    case CrashReport::Kind::Crash:
        return QStringLiteral("medium");
    case CrashReport::Kind::Panic:
        return QStringLiteral("high");
    case CrashReport::Kind::Hang:
    case CrashReport::Kind::Resource:
        return QStringLiteral("info");
    }
    return QStringLiteral("info");
}

QString countText(int reports)
{
    return QStringLiteral("\u00D7 %1").arg(reports);
}

QString lastText(const CrashGroup &group, const QLocale &locale)
{
    return QStringLiteral("Last: ") + DateTimeText::medium(group.latest(), locale);
}

std::optional<QString> exception(const CrashGroup &group)
{
    return firstPresent(group, &CrashReport::exception);
}

QList<ChangeEntry> changesBefore(const CrashGroup &group, const QList<ChangeEntry> &history)
{
    // With a first report on Tuesday 10:00 and the latest on Thursday 09:00, entries after Monday
    // 10:00 and before Thursday 09:00 count. A group of one report leaves just the 24 hours before
    // it.
    const QDateTime from = group.first().addSecs(-kDaySeconds);
    const QDateTime to = group.latest();
    QList<ChangeEntry> changes;
    for (const ChangeEntry &e : history)
        if (e.time > from && e.time < to)
            changes.append(e);
    return changes;
}

QString changesText(const QList<ChangeEntry> &changes)
{
    if (changes.isEmpty())
        return QString();
    QStringList titles;
    // `mid` stops at the end of a shorter list; of six changes, four are named and the other two
    // go unmentioned.
    for (const ChangeEntry &e : changes.mid(0, kChangesShown))
        titles.append(e.title);
    return QStringLiteral("Changed by Zorvek in the day before it started (timing, not proof): ")
        + titles.join(QStringLiteral(", "));
}

QString question(const CrashGroup &group, const QLocale &locale)
{
    // Joining with + leaves a "%1" inside an application's name or exception as it is, where
    // chained `arg` calls would fill it in.
    QString q = oneLine(group.app) + QStringLiteral(" had ") + QString::number(group.reports.size())
        + QLatin1Char(' ') + CrashReport::title(group.kind).toLower() + QStringLiteral(" report(s), the last on ")
        + DateTimeText::medium(group.latest(), locale);
    q += QStringLiteral(". Details: ") + oneLine(exception(group).value_or(QStringLiteral("none"))) + QStringLiteral(". ");
    // The detail may come from a different report than the exception does; without any, the whole
    // sentence is left out.
    if (const std::optional<QString> kexts = firstPresent(group, &CrashReport::detail))
        q += QStringLiteral("Kexts: ") + oneLine(*kexts) + QLatin1Char('.');
    q += QStringLiteral(" What is the likely cause and what should I try?");
    return q;
}

} // namespace CrashTexts
