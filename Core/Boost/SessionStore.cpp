/*
 * Keeps each session report as a JSON file named by its UUID and holds no state between calls.
 * Saving and removing take their path from one helper, which turns down an id that is not a UUID
 * before it becomes part of a path. Listing reads the folder afresh, parses each file and sorts
 * what parsed.
 */
#include "Boost/SessionStore.h"

#include "Platform/RegularFile.h"
#include "System/AtomicFile.h"
#include "System/Paths.h"
#include "System/StoredForm.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

// A report holds a sample every 2 s: a day's session is a few megabytes.
constexpr qsizetype kReportLimit = 64 << 20;

// The report's file, or nothing when its id is not a UUID.
std::optional<QString> fileOf(const SessionReport &report)
{
    if (!StoredForm::parseUuid(report.id))
        return std::nullopt;
    return SessionStore::folder() + QLatin1Char('/') + report.id + QStringLiteral(".json");
}

// JSON has no room for infinities or NaN; such a report is not saved.
bool finite(const SessionReport &r)
{
    const auto ok = [](const std::optional<double> &v) { return !v || std::isfinite(*v); };
    // An absent optional passes; one value that is not finite in one sample keeps the whole report
    // from being saved.
    return std::isfinite(r.duration) && std::all_of(r.samples.begin(), r.samples.end(), [&](const SessionSample &s) {
               return std::isfinite(s.t) && std::isfinite(s.cpu) && std::isfinite(s.memory) && std::isfinite(s.topCPU)
                      && ok(s.gpu) && ok(s.cpuTemp) && ok(s.gpuTemp);
           });
}

} // namespace

namespace SessionStore {

QString folder()
{
    const QString dir = Paths::file(QStringLiteral("reports"));
    QDir().mkpath(dir);
    return dir;
}

void save(const SessionReport &report)
{
    const auto file = fileOf(report);
    if (!file || !finite(report))
        return;
    AtomicFile::write(*file, QJsonDocument(report.toJson()).toJson(QJsonDocument::Compact));
}

QList<SessionReport> all()
{
    QList<SessionReport> reports;
    const QDir dir(folder());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".json")))
            continue;
        const RegularFile::Contents file = RegularFile::read(dir.filePath(name), kReportLimit);
        if (!file)
            continue;
        // Bytes that are not a JSON object give an empty object here, so fromJson alone decides
        // what is skipped.
        if (const auto r = SessionReport::fromJson(QJsonDocument::fromJson(file.bytes).object()))
            reports.append(*r);
    }
    // Stable, so reports with the same start keep the file name order of the listing above.
    std::stable_sort(reports.begin(), reports.end(),
                     [](const SessionReport &a, const SessionReport &b) { return a.started > b.started; });
    return reports;
}

void remove(const SessionReport &report)
{
    if (const auto file = fileOf(report))
        QFile::remove(*file);
}

} // namespace SessionStore
