// Prints the health report and the crash groups of the last 60 days: health_live.
// Runs against the simulated Mac of ZORVEK_SYSTEM_ROOT, or the build's default one.
#include "Monitor/CrashReports.h"
#include "Monitor/HealthChecks.h"
#include "Monitor/SystemSampler.h"
#include "Platform/SystemRoot.h"

#include <QCoreApplication>
#include <QMetaEnum>

#include <cstdio>

namespace {

void print(const QString &text)
{
    // Writes UTF-8 in every locale. The converted bytes are a temporary that lives until fputs
    // returns, so the pointer stays valid.
    std::fputs(text.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SystemRoot::exportToEnvironment();
    print(QStringLiteral("Simulated Mac: %1\n\n").arg(SystemRoot::root()));

    const HealthReport health =
        HealthChecks::run(SystemProfile::detect(), HardwareDetails::read(), SystemSampler::memoryUsedGB());
    print(QStringLiteral("Health %1/100, %2\n").arg(health.score()).arg(health.verdict()));
    // Turns a status value into the name it has in the enum; a value without a name gives a null
    // key and so an empty column.
    const QMetaEnum status = QMetaEnum::fromType<HealthItem::Status>();
    // The status is padded to twelve columns, left-aligned. Title, detail and fix go in with one
    // arg call, so a percent sign in a detail, as in "212 GB free (21%)", cannot be taken for a
    // placeholder.
    for (const HealthItem &item : health.items)
        print(QStringLiteral("  %1 %2: %3%4\n")
                  .arg(QString::fromLatin1(status.valueToKey(int(item.status))), -12)
                  .arg(item.title, item.detail, item.fix ? QStringLiteral("  → ") + *item.fix : QString()));

    print(QStringLiteral("\nCrash reports of the last 60 days\n"));
    for (const CrashGroup &group : CrashReports::group(CrashReports::scan(60))) {
        const CrashExplanation e = group.explanation();
        print(QStringLiteral("  %1 · %2 · %3 report(s), latest %4\n    %5\n    Try: %6\n    %7\n")
                  .arg(group.app, CrashReport::title(group.kind))
                  .arg(group.reports.size())
                  .arg(group.latest().toString(Qt::ISODate), e.cause, e.tryThis, e.confidence));
    }
    return 0;
}
