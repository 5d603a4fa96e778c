#include "Monitor/CrashReports.h"

#include "Monitor/ReportFiles.h"
#include "Monitor/ReportJson.h"
#include "Monitor/ReportText.h"
#include "Platform/RegularFile.h"
#include "Platform/SystemRoot.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringTokenizer>

#include <algorithm>

namespace {

const QStringList kExtensions = {QStringLiteral("ips"),  QStringLiteral("panic"), QStringLiteral("crash"),
                                 QStringLiteral("hang"), QStringLiteral("spin"),  QStringLiteral("diag")};
// Bytes taken from the front of each report; a longer file is cut there, so the body given to the
// parser may end in the middle of a value.
constexpr qsizetype kReadLimit = 200000;
constexpr qint64 kDaySeconds = 86400;
constexpr int kLineLimit = 160;
const QString kKextMarker = QStringLiteral("Kernel Extensions in backtrace:");
// Non-empty lines looked at after the marker; a line that yields no identifier still uses one up.
constexpr int kKextLines = 12;
constexpr int kKextCount = 4;

// "Acme Notes-2024-06-11-093107" → "Acme Notes".
QString withoutDate(const QString &name)
{
    // One per thread: scans run side by side.
    thread_local const QRegularExpression datePart(QStringLiteral("[_\\-.]20\\d\\d-\\d\\d-\\d\\d.*$"),
                                                   QRegularExpression::UseUnicodePropertiesOption);
    // The pattern runs to the end of the name, so whatever follows the date goes with it:
    // "Acme_2024-06-11-093107_host" becomes "Acme".
    const QRegularExpressionMatch m = datePart.match(name);
    return m.hasMatch() ? name.left(m.capturedStart()) : name;
}

QString baseName(const QString &fileName)
{
    // A dot in first place does not start an extension, so ".ips" stays whole. The result is empty
    // when the name begins with the date part; parse() then falls back to "Unknown".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return withoutDate(dot > 0 ? fileName.left(dot) : fileName);
}

// The tests run in order and the first match wins: panic, hang, resource, and crash for whatever
// is left. The name must already be in lower case. An empty bugType matches no code, so the name
// alone decides, as with "acme.cpu_resource.ips", which gives Resource.
CrashReport::Kind kindOf(const QString &bugType, const QString &lowerName)
{
    using Kind = CrashReport::Kind;
    const auto named = [&](const char *part) { return lowerName.contains(QLatin1String(part)); };
    if (bugType == QLatin1String("210") || named("panic"))
        return Kind::Panic;
    if (bugType == QLatin1String("298") || bugType == QLatin1String("288") || bugType == QLatin1String("211")
        || lowerName.endsWith(QLatin1String(".hang")) || lowerName.endsWith(QLatin1String(".spin")))
        return Kind::Hang;
    if (bugType == QLatin1String("202") || bugType == QLatin1String("385") || named("cpu_resource")
        || named("diskwrites") || named("wakeups"))
        return Kind::Resource;
    return Kind::Crash;
}

// The kernel extensions named after the backtrace marker: at most four
// identifiers outside Apple's own, unique, in character order. A line with
// white space inside is not a kext of the backtrace (a "dependency:" line, or
// the "last started kext" and loaded-kext lines that follow the block).
std::optional<QString> kexts(const QString &text)
{
    const qsizetype marker = text.indexOf(kKextMarker);
    if (marker < 0)
        return std::nullopt;
    // The search starts behind the marker, so the first piece examined is the remainder of the
    // marker's own line, if it has one.
    const QStringView after = QStringView(text).sliced(marker + kKextMarker.size());
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const auto trimmed = [&](QStringView s) {
        while (!s.isEmpty() && isBlank(s.front()))
            s = s.sliced(1);
        while (!s.isEmpty() && isBlank(s.back()))
            s.chop(1);
        return s;
    };
    QStringList ids;
    int lines = 0;
    for (QStringView line : qTokenize(after, u'\n', Qt::SkipEmptyParts)) {
        if (++lines > kKextLines)
            break;
        const QList<QStringView> pieces = trimmed(line).split(QLatin1Char('('), Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            continue;
        // The identifier is what stands before the first "(": "  com.acme.driver(1.2)" gives
        // "com.acme.driver". It must contain a dot, which drops plain words.
        const QStringView id = trimmed(pieces.front());
        if (!id.isEmpty() && !id.startsWith(QLatin1String("com.apple")) && id.contains(QLatin1Char('.'))
            && std::none_of(id.begin(), id.end(), [](QChar c) { return c.isSpace(); }))
            ids.append(id.toString());
    }
    // Sorting comes first because std::unique removes only neighbouring duplicates. The cap is
    // applied last, so it keeps the first four in character order and not the first four of the
    // backtrace.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.isEmpty())
        return std::nullopt;
    return ids.mid(0, kKextCount).join(QStringLiteral(", "));
}

// What the body says stopped the process: the exception's type and signal, or
// else the termination's namespace.
std::optional<QString> exceptionOf(const ReportJson &body)
{
    // The parts keep the order of the keys: "EXC_BAD_ACCESS" and "SIGSEGV" give "EXC_BAD_ACCESS /
    // SIGSEGV", and one part alone stands without the slash. The termination is looked at only
    // when there is no exception object.
    if (const std::optional<ReportJson> exception = body.object("exception")) {
        QStringList parts;
        for (const char *key : {"type", "signal"})
            if (const std::optional<QString> part = exception->string(key))
                parts.append(*part);
        return parts.join(QStringLiteral(" / "));
    }
    if (const std::optional<ReportJson> termination = body.object("termination"))
        if (const std::optional<QString> ns = termination->string("namespace"))
            return QStringLiteral("Terminated (%1)").arg(*ns);
    return std::nullopt;
}

std::optional<QString> firstNonEmptyLine(const QString &text)
{
    // The tokenizer skips lines of no length, but a line of blanks still counts as a line here.
    const auto lines = qTokenize(text, u'\n', Qt::SkipEmptyParts);
    if (lines.begin() == lines.end())
        return std::nullopt;
    return ReportText::prefix(lines.begin()->toString(), kLineLimit);
}

// A panic report in text form: its first line holding "panic(".
std::optional<QString> panicLine(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String("panic("));
    if (at < 0)
        return std::nullopt;
    // On the first line lastIndexOf gives -1, and adding 1 turns that into 0, the start of the
    // text. Without a newline after the match, the line runs to the end of the text.
    const qsizetype start = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
    const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
    return ReportText::prefix(text.sliced(start, (end < 0 ? text.size() : end) - start), kLineLimit);
}

// One report from its file's first bytes. Report content is only ever text here:
// nothing in it names a file to open or a command to run.
CrashReport parse(const QString &path, const QString &fileName, const QByteArray &bytes, const QDateTime &date)
{
    // A file without a newline is all header and has an empty body. Header and body are views into
    // bytes, not copies, so bytes must stay unchanged until parsing is done.
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QByteArrayView view(bytes);
    const ReportJson header(lineEnd < 0 ? view : view.first(lineEnd));
    const QByteArrayView bodyText = lineEnd < 0 ? QByteArrayView() : view.sliced(lineEnd + 1);

    CrashReport report;
    report.id = path;
    report.file = path;
    report.date = date;
    report.kind = kindOf(header.string("bug_type").value_or(QString()), fileName.toLower());
    const QString base = baseName(fileName);
    // The name comes from the first source that has one: "app_name", then "name", then the file
    // name without its date and extension.
    report.app = header.string("app_name")
                     .value_or(header.string("name").value_or(base.isEmpty() ? QStringLiteral("Unknown") : base));
    const bool panic = report.kind == CrashReport::Kind::Panic;
    // All panics get the same application name, so group() puts them together whatever the header
    // says.
    if (panic)
        report.app = QStringLiteral("macOS");

    // Reading stops at the member that decides: the rest of a body is mostly threads or a stackshot.
    const ReportJson body(bodyText,
                          panic ? ReportJson::Until{"panicString", '"'} : ReportJson::Until{"exception", '{'});
    if (body.isObject()) {
        // For a panic this is only a fallback: the first line of the panic string replaces it
        // below when there is such a string.
        report.exception = exceptionOf(body);
        if (panic) {
            // A T2 Intel Mac's report keeps the macOS panic under its own name.
            std::optional<QString> panicString = body.string("panicString");
            if (!panicString)
                panicString = body.string("macOSPanicString");
            if (panicString) {
                report.detail = kexts(*panicString);
                report.exception = firstNonEmptyLine(*panicString);
            }
        }
    } else if (panic) {
        // The body is not JSON, so the whole file is searched, first line included, since the
        // panic text may start there.
        const QString text = ReportText::decode(view);
        report.detail = kexts(text);
        report.exception = panicLine(text);
    }
    return report;
}

} // namespace

namespace CrashReports {

QStringList folders()
{
    return {SystemRoot::homePath(QStringLiteral("Library/Logs/DiagnosticReports")),
            SystemRoot::path(QStringLiteral("/Library/Logs/DiagnosticReports"))};
}

QList<CrashReport> scan(int days)
{
    return scan(folders(), days, QDateTime::currentDateTimeUtc());
}

QList<CrashReport> scan(const QStringList &folders, int days, const QDateTime &now)
{
    const QDateTime cutoff = now.addSecs(-qint64(days) * kDaySeconds);
    QList<CrashReport> reports;
    for (const QString &folder : folders) {
        for (const ReportFiles::Entry &entry : ReportFiles::list(folder, kExtensions)) {
            if (!entry.modified || *entry.modified <= cutoff)
                continue;
            const QString path = folder + QLatin1Char('/') + entry.name;
            // A FIFO or device named like a report is refused without blocking.
            if (const RegularFile::Contents head = RegularFile::head(path, kReadLimit))
                reports.append(parse(path, entry.name, head.bytes, *entry.modified));
        }
    }
    std::stable_sort(reports.begin(), reports.end(),
                     [](const CrashReport &a, const CrashReport &b) { return a.date > b.date; });
    return reports;
}

QList<CrashGroup> group(const QList<CrashReport> &reports)
{
    // Holds positions in groups rather than pointers, because appending may move the groups in
    // memory.
    QHash<QString, qsizetype> index;
    QList<CrashGroup> groups;
    for (const CrashReport &r : reports) {
        const QString key = r.app + QLatin1Char('|') + CrashReport::title(r.kind);
        const auto it = index.constFind(key);
        if (it != index.constEnd()) {
            groups[*it].reports.append(r);
            continue;
        }
        // The size is taken before the append, when it equals the position the new group is about
        // to get.
        index.insert(key, groups.size());
        groups.append(CrashGroup{r.app, r.kind, {r}});
    }
    for (CrashGroup &g : groups)
        std::stable_sort(g.reports.begin(), g.reports.end(),
                         [](const CrashReport &a, const CrashReport &b) { return a.date > b.date; });
    // Equal latest dates fall back to the key, so the order never depends on hashing.
    std::sort(groups.begin(), groups.end(), [](const CrashGroup &a, const CrashGroup &b) {
        // No two groups share a key, so the comparison below never ties and the result does not
        // depend on the input order.
        if (a.latest() != b.latest())
            return a.latest() > b.latest();
        return a.app + QLatin1Char('|') + CrashReport::title(a.kind)
               < b.app + QLatin1Char('|') + CrashReport::title(b.kind);
    });
    return groups;
}

} // namespace CrashReports
