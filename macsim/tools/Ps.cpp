// ps: this machine's real processes, read from /proc, in macOS's format.
// Columns come from -o keywords; each keyword is one entry of kColumns.
// With {"onlyThisMac": true} in var/macsim/ps.json it lists only the processes
// started under this simulated Mac (whose environment names it), so that tests
// running side by side never see each other's processes.
#include "MacSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

using namespace MacSim;

namespace {

struct Process
{
    int pid = 0;
    qint64 uid = 0;     // effective user id, as the simulated Mac numbers it
    double pcpu = 0;    // CPU share over the process's life, percent of one CPU
    QString name;       // the executable's name (-c)
    QString command;    // argv[0]
};

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString baseName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The effective user id from /proc/<pid>/status; -1 when unreadable.
qint64 effectiveUid(const QString &dir)
{
    for (const QByteArray &line : readFile(dir + QStringLiteral("status")).split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        return ids.size() >= 2 ? ids[1].toLongLong() : -1;
    }
    return -1;
}

// This machine's user who runs the tool is the simulated Mac's user; nobody is -2
// as on macOS; everyone else keeps their number.
qint64 macUid(qint64 uid, qint64 simulatedUid)
{
    if (uid == qint64(::geteuid()))
        return simulatedUid;
    if (uid == 65534)
        return -2;
    return uid;
}

std::optional<Process> readProcess(int pid, double uptime, double ticksPerSecond, const QString &self,
                                   qint64 simulatedUid)
{
    const QString dir = QStringLiteral("/proc/%1/").arg(pid);
    const QByteArray stat = readFile(dir + QStringLiteral("stat"));
    const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    const QString comm = QString::fromUtf8(stat.mid(open + 1, close - open - 1));
    // Fields after the command: state ppid ... flags (7th) ... utime (12th) stime (13th) ... starttime (20th).
    const QList<QByteArray> f = stat.mid(close + 2).split(' ');
    if (f.size() < 20)
        return std::nullopt;
    Process p;
    p.pid = pid;
    const qint64 uid = effectiveUid(dir);
    if (uid < 0)
        return std::nullopt;
    // The first process and the kernel's threads are root's, as launchd and
    // kernel_task are on macOS, whoever runs them here and whoever runs this tool.
    constexpr qulonglong kernelThread = 0x00200000; // PF_KTHREAD in the flags field
    const bool system = pid == 1 || (f[6].toULongLong() & kernelThread) != 0;
    p.uid = system ? 0 : macUid(uid, simulatedUid);
    const double cpuSeconds = (f[11].toDouble() + f[12].toDouble()) / ticksPerSecond;
    const double elapsed = uptime - f[19].toDouble() / ticksPerSecond;
    p.pcpu = elapsed > 0 ? cpuSeconds / elapsed * 100 : 0;

    const QByteArray cmdline = readFile(dir + QStringLiteral("cmdline"));
    p.command = QString::fromUtf8(cmdline.left(cmdline.indexOf('\0')));
    QString exe = QFile::symLinkTarget(dir + QStringLiteral("exe"));
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    if (pid == ::getpid())
        p.name = QStringLiteral("ps"); // this listing, however macsim was started
    else if (f[0] == "Z")
        p.name = QStringLiteral("<defunct>");
    else if (!exe.isEmpty() && exe == self && !p.command.isEmpty())
        p.name = baseName(p.command); // a simulated tool: the name it was called under
    else if (!exe.isEmpty())
        p.name = baseName(exe);
    else
        p.name = comm;
    if (p.command.isEmpty())
        p.command = QStringLiteral("(%1)").arg(comm);
    return p;
}

// True when the process was started with ZORVEK_SYSTEM_ROOT naming `root`.
bool startedUnder(int pid, const QString &root)
{
    const QByteArray wanted = "ZORVEK_SYSTEM_ROOT=" + QFile::encodeName(root);
    const QList<QByteArray> vars = readFile(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0');
    return vars.contains(wanted);
}

QList<Process> processes(qint64 simulatedUid, const QString &onlyUnder)
{
    const double ticks = double(::sysconf(_SC_CLK_TCK));
    const QByteArray up = readFile(QStringLiteral("/proc/uptime"));
    const double uptime = up.left(up.indexOf(' ')).toDouble();
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QList<Process> list;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok || (!onlyUnder.isEmpty() && pid != ::getpid() && !startedUnder(pid, onlyUnder)))
            continue;
        if (const std::optional<Process> p = readProcess(pid, uptime, ticks, self, simulatedUid))
            list << *p;
    }
    std::sort(list.begin(), list.end(), [](const Process &a, const Process &b) { return a.pid < b.pid; });
    return list;
}

struct Column
{
    const char *keyword;
    const char *title;
    bool rightAligned;
    QString (*value)(const Process &, bool nameOnly);
};

const Column kColumns[] = {
    {"pid", "PID", true, [](const Process &p, bool) { return QString::number(p.pid); }},
    {"uid", "UID", true, [](const Process &p, bool) { return QString::number(p.uid); }},
    {"pcpu", "%CPU", true, [](const Process &p, bool) { return QString::number(p.pcpu, 'f', 1); }},
    {"comm", "COMM", false, [](const Process &p, bool nameOnly) { return nameOnly ? p.name : p.command; }},
};

const Column *column(const QString &keyword)
{
    for (const Column &c : kColumns)
        if (keyword == QLatin1String(c.keyword))
            return &c;
    return nullptr;
}

QString cell(const Column &c, const QString &text, bool last)
{
    if (c.rightAligned)
        return text.rightJustified(5);
    return last ? text : text.leftJustified(5);
}

int run(Context &ctx)
{
    bool nameOnly = false, byCpu = false;
    QList<std::pair<const Column *, QString>> columns; // with the header each asks for
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (!a.startsWith(QLatin1Char('-')))
            continue;
        for (qsizetype j = 1; j < a.size(); ++j) {
            const QChar flag = a[j];
            if (flag == QLatin1Char('c'))
                nameOnly = true;
            else if (flag == QLatin1Char('r'))
                byCpu = true;
            else if (flag == QLatin1Char('o')) {
                const QString list = j + 1 < a.size() ? a.mid(j + 1) : ctx.args.value(++i);
                for (const QString &spec : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    const qsizetype eq = spec.indexOf(QLatin1Char('='));
                    const QString keyword = eq < 0 ? spec : spec.left(eq);
                    const Column *c = column(keyword);
                    if (!c) {
                        err(QStringLiteral("ps: %1: keyword not found\n").arg(keyword));
                        return 1;
                    }
                    columns.append({c, eq < 0 ? QString::fromLatin1(c->title) : spec.mid(eq + 1)});
                }
                break;
            }
        }
    }
    if (columns.isEmpty())
        columns = {{column("pcpu"), "%CPU"}, {column("comm"), "COMM"}};

    const bool onlyThisMac = loadState(ctx.root, QStringLiteral("ps")).value(QStringLiteral("onlyThisMac")).toBool();
    QList<Process> list = processes(ctx.machine.value(QStringLiteral("uid")).toInteger(501),
                                    onlyThisMac ? ctx.root : QString());
    if (byCpu)
        std::stable_sort(list.begin(), list.end(), [](const Process &a, const Process &b) { return a.pcpu > b.pcpu; });
    QString text;
    const bool header = std::any_of(columns.begin(), columns.end(), [](const auto &c) { return !c.second.isEmpty(); });
    const auto line = [&](const std::function<QString(const Column &, const QString &)> &content) {
        QStringList cells;
        for (qsizetype i = 0; i < columns.size(); ++i)
            cells << cell(*columns[i].first, content(*columns[i].first, columns[i].second), i + 1 == columns.size());
        text += cells.join(QLatin1Char(' ')) + QLatin1Char('\n');
    };
    if (header)
        line([](const Column &, const QString &title) { return title; });
    for (const Process &p : list)
        line([&](const Column &c, const QString &) { return c.value(p, nameOnly); });
    out(text);
    return 0;
}

} // namespace

MACSIM_TOOL(QStringLiteral("ps"), {QStringLiteral("/bin/ps")}, run, nullptr);
