// CrashReports::scan over a folder of 500 reports of mixed forms and sizes (the
// fixtures, grown to sizes from a few to several hundred kilobytes), against the
// floor of listing the same folder and reading each file's first 200,000 bytes.
#include "Monitor/CrashReports.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds one folder of 500 reports from a handful of fixtures and times two passes over it.
// fixture() reads a sample, or gives an empty array when it can't be opened; the grown functions
// pad it to a wanted size; folder() writes the variants on its first call and returns the same
// path from then on. Both benchmarks call folder() ahead of their timed loop, so the building is
// not counted.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(ZORVEK_REPORT_FIXTURES "/") + QString::fromUtf8(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// More threads in an .ips body, until it has about `size` bytes.
QByteArray grownIps(const QByteArray &report, qsizetype size)
{
    // Must match the fixture's spelling, spaces included, since the new threads go in right after
    // the bracket.
    const QByteArray marker = "\"threads\" : [";
    const qsizetype at = report.indexOf(marker) + marker.size();
    QByteArray threads;
    // Each entry ends with a comma, so the fixture's own first thread must follow the last one.
    // The size is tested before each entry, so the body may pass the wanted size by less than one
    // entry, and a report already that large stays as it is. The raw string needs its x delimiter
    // because the text itself contains a parenthesis followed by a quote.
    for (int i = 0; report.size() + threads.size() < size; ++i)
        threads +=
            QByteArrayLiteral("{\"id\":") + QByteArray::number(1877301 + i)
            + R"x(,"name":"Worker","frames":[{"imageOffset":2202112,"symbol":"TextureCache::upload(Texture const&)","symbolLocation":156,"imageIndex":0},{"imageOffset":2190940,"symbol":"Renderer::drawFrame()","symbolLocation":96,"imageIndex":0},{"imageOffset":7020,"symbol":"start_wqthread","symbolLocation":0,"imageIndex":1}]},)x";
    return report.left(at) + threads + report.mid(at);
}

// More stack lines at the end of a text report.
QByteArray grownText(const QByteArray &report, qsizetype size)
{
    QByteArray text = report;
    for (int i = 0; text.size() < size; ++i)
        text += "      84  ShaderLibrary::compileAll() + 1080 (Starfall Tactics + 3402212) [0x10033e9e4]\n";
    return text;
}

// A stackshot after the panic string, as Apple-silicon panics carry.
QByteArray grownPanic(const QByteArray &report, qsizetype size)
{
    // Taken as the end of the JSON body, so that the new key becomes the last of the outer object.
    const qsizetype end = report.lastIndexOf('}');
    const QByteArray shot =
        ",\n  \"macOSProcessedStackshotData\" : \"" + QByteArray(size - report.size(), 'Q') + "\"\n";
    // Leaves out the one character before the brace; the line break that ends shot stands in its
    // place.
    return report.left(end - 1) + shot + report.mid(end);
}

const QString &folder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString top = dir.path() + QStringLiteral("/DiagnosticReports");
        QDir().mkpath(top);
        const QByteArray crash = fixture("Starfall Tactics-2024-06-11-093107.ips");
        const QByteArray abort = fixture("Pixel Forge-2024-06-10-201544.ips");
        const QByteArray freeze = fixture("Pixel Forge-2024-06-09-180251.ips");
        const QByteArray resource = fixture("mds_stores_2024-06-11-100256_Alexs-MacBook-Pro.cpu_resource.diag");
        const QByteArray panic = fixture("panic-full-2024-06-07-081522.0002.panic");
        const QByteArray textPanic = fixture("Kernel_2023-11-20-171203_Sams-iMac.panic");
        const QByteArray legacy = fixture("Pixel Forge_2023-12-02-193344_Alexs-MacBook-Pro.crash");
        const QByteArray hang = fixture("Starfall Tactics_2024-06-03-224511_Alexs-MacBook-Pro.hang");
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 500; ++i) {
            QString name;
            QByteArray content;
            const qsizetype kb = 1024;
            // Each run of ten files has the same mix of forms, and i in the name keeps all 500
            // names distinct, so no file overwrites another.
            switch (i % 10) {
            case 0:
            case 1:
            case 2:
                name = QStringLiteral("Game %1-2024-06-11-093107.ips").arg(i);
                // Sizes lie between 20 and 279 KB: i = 10 gives 20 + 370 % 260 = 130 KB. Every
                // thirtieth file grows from abort instead of crash.
                content = grownIps(i % 30 == 0 ? abort : crash, (20 + (i * 37) % 260) * kb);
                break;
            case 3:
                name = QStringLiteral("Tool %1-2024-06-09-180251.ips").arg(i);
                content = freeze;
                break;
            case 4:
                name = QStringLiteral("daemon%1_2024-06-11-100256_Mac.cpu_resource.diag").arg(i);
                content = grownText(resource, (4 + i % 30) * kb);
                break;
            case 5:
                name = QStringLiteral("panic-full-2024-06-07-0815%1.0002.panic").arg(i);
                // At least 300 KB, so these files exceed the 200,000 bytes the reading benchmark
                // takes from each: i = 5 gives 300 + 265 = 565 KB.
                content = grownPanic(panic, (300 + (i * 53) % 700) * kb);
                break;
            case 6:
                name = QStringLiteral("Kernel_2023-11-20-1712%1_Mac.panic").arg(i);
                content = grownText(textPanic, (8 + i % 24) * kb);
                break;
            case 7:
                name = QStringLiteral("App %1_2023-12-02-193344_Mac.crash").arg(i);
                content = grownText(legacy, (10 + i % 50) * kb);
                break;
            default:
                // Here i ends in 8 or 9, so the even one becomes a .spin and the odd one a .hang,
                // both grown from the same fixture.
                name = QStringLiteral("App %1_2024-06-03-224511_Mac.%2").arg(i).arg(i % 2 ? "hang" : "spin");
                content = grownText(hang, (20 + i % 80) * kb);
                break;
            }
            QFile f(top + QLatin1Char('/') + name);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(content);
                // The buffered bytes must reach the file first; written later, they would set the
                // modification time back to the present.
                f.flush();
                // One minute apart, newest first: the last file, i = 499, is dated 8 hours 19
                // minutes back, whatever the date in its name.
                f.setFileTime(now.addSecs(-60 * i), QFileDevice::FileModificationTime);
            }
        }
        return top;
    }();
    return path;
}

void BM_CrashReportsScan(benchmark::State &state)
{
    const QStringList folders{folder()};
    for (auto _ : state) {
        const QList<CrashReport> reports = CrashReports::scan(folders, 60, QDateTime::currentDateTimeUtc());
        // Reports left out would make the scan look faster than it is, so a wrong count is flagged
        // as an error.
        if (reports.size() != 500)
            state.SkipWithError("not every report was read");
        benchmark::DoNotOptimize(reports);
    }
}
BENCHMARK(BM_CrashReportsScan)->Unit(benchmark::kMillisecond);

void BM_ReadFirst200000Bytes(benchmark::State &state)
{
    const QString top = folder();
    for (auto _ : state) {
        qsizetype total = 0;
        const QDir dir(top);
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            // Files shorter than 200,000 bytes are read whole.
            if (f.open(QIODevice::ReadOnly))
                total += f.read(200000).size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadFirst200000Bytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
