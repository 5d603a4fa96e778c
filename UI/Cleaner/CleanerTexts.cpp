/*
 * Puts together the cleaner's sentences and labels from plain numbers and results. The functions
 * keep no state, so the same input gives the same text, and byte counts go through one shared
 * formatter to read alike everywhere.
 */
#include "CleanerTexts.h"

#include "System/ByteCount.h"

namespace CleanerTexts {

QString cleanLabel(qint64 selectedBytes)
{
    return QStringLiteral("Clean ") + ByteCount::fileText(selectedBytes);
}

QString headline(bool scanning, qint64 totalBytes)
{
    if (scanning)
        return QStringLiteral("Scanning\u2026");
    return ByteCount::fileText(totalBytes) + QStringLiteral(" found");
}

QString hint()
{
    return QStringLiteral("Pick what to clean below. Apps rebuild their caches by themselves; "
                          "open apps' caches are skipped.");
}

double share(qint64 selectedBytes, qint64 totalBytes)
{
    // The test avoids dividing by zero when nothing was found. 25 bytes selected of 200 give 12.5.
    return totalBytes > 0 ? double(selectedBytes) / double(totalBytes) * 100.0 : 0.0;
}

QString itemCount(qsizetype items)
{
    return QString::number(items) + (items == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString result(const Cleaner::CleanResult &r)
{
    QString text = ByteCount::fileText(r.bytes) + QStringLiteral(" moved to the Trash (") + QString::number(r.moved)
                   + QStringLiteral(" items");
    // The bracket opened above stays open for this part and is closed in the return: 12 moved and
    // 3 failed give "(12 items, 3 skipped because they were in use)".
    if (r.failed > 0)
        text += QStringLiteral(", ") + QString::number(r.failed) + QStringLiteral(" skipped because they were in use");
    return text + QStringLiteral("). Empty the Trash to free the space.");
}

QString cleanedToast(qint64 bytes)
{
    return ByteCount::fileText(bytes) + QStringLiteral(" moved to the Trash.");
}

QString outcome(const Cleaner::CategoryOutcome &o)
{
    // Tested first, so an outcome with neither moved nor failed items reads "in Trash" rather than
    // "unchanged".
    if (o.failed == 0)
        return QStringLiteral("in Trash");
    if (o.moved == 0)
        return QStringLiteral("unchanged");
    // The total is the sum of both counts: 7 moved and 2 failed give "7 of 9 items in Trash".
    return QStringLiteral("%1 of %2 items in Trash").arg(o.moved).arg(o.moved + o.failed);
}

QString memoryLine(double usedGB, double totalGB)
{
    // Used memory keeps one decimal and the total none, as in "12.3 of 16 GB".
    return QString::asprintf("%.1f of %.0f GB in use. Runs macOS purge, which drops cached files from memory; useful "
                             "before a big game on a low-memory Mac. Needs your password.",
                             usedGB, totalGB);
}

QString memoryReading(double gb)
{
    return QString::asprintf("%.1f GB", gb);
}

QString purgedToast(double beforeGB, double afterGB)
{
    return QString::asprintf("Memory freed: %.1f GB \u2192 %.1f GB in use.", beforeGB, afterGB);
}

} // namespace CleanerTexts
