/*
 * Finds and runs the simulated tools. Registration objects fill two lists; runCalledTool picks a
 * tool by the name it was called under, and runTool builds its Context, logs the run and calls it.
 * Programs of the simulated Mac are started through runProgram, which hands the root down in the
 * environment, so that tools started in turn act on the same Mac, and has a watcher kill the
 * child's process group if this process ends first.
 */
#include "MacSim.h"

#include "Platform/MacSimState.h"
#include "Platform/SystemRoot.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace MacSim {

namespace {

// The list is a local static because registrations are static objects in other source files, whose
// order of construction is not fixed: the first one to register creates it.
QList<Tool> &registry()
{
    static QList<Tool> list;
    return list;
}

QList<InitFn> &layouts()
{
    static QList<InitFn> list;
    return list;
}

// Flushed on each call, so the text comes out before anything that a program started later writes
// to the same output.
void writeAll(FILE *f, const QString &text)
{
    const QByteArray b = text.toUtf8();
    fwrite(b.constData(), 1, size_t(b.size()), f);
    fflush(f);
}

} // namespace

Registration::Registration(Tool tool)
{
    registry().append(std::move(tool));
}

LayoutRegistration::LayoutRegistration(InitFn fn)
{
    layouts().append(std::move(fn));
}

const QList<Tool> &tools()
{
    return registry();
}

// The first tool registered under a name wins. The pointer leads into the list, so a later
// registration could invalidate it.
const Tool *findTool(const QString &name)
{
    for (const Tool &t : registry())
        if (t.name == name)
            return &t;
    return nullptr;
}

namespace {

// The simulated Mac a tool acts on: $ZORVEK_SYSTEM_ROOT, or the root the tool was
// started from (<root>/usr/bin/defaults).
QString rootFor(const Tool &tool, const QString &argv0)
{
    if (qEnvironmentVariableIsSet("ZORVEK_SYSTEM_ROOT"))
        return QFileInfo(qEnvironmentVariable("ZORVEK_SYSTEM_ROOT")).absoluteFilePath();
    // "/tmp/mac/usr/bin/defaults" ends with "/usr/bin/defaults", which leaves "/tmp/mac". A bare
    // "/usr/bin/defaults" leaves no root and is passed over by the size test.
    for (const QString &p : tool.paths)
        if (argv0.endsWith(p) && argv0.size() > p.size())
            return argv0.left(argv0.size() - p.size());
    return {};
}

} // namespace

int runTool(const Tool &tool, const QString &argv0, const QStringList &args)
{
    if (!tool.run) {
        err(tool.name + QStringLiteral(": answered by the macsim entry program, not here\n"));
        return 127;
    }
    Context ctx;
    ctx.tool = tool.name;
    ctx.root = rootFor(tool, argv0);
    if (ctx.root.isEmpty()) {
        err(tool.name + QStringLiteral(": no simulated Mac (set ZORVEK_SYSTEM_ROOT)\n"));
        return 70;
    }
    // With root "/tmp/mac", "/tmp/mac/usr/bin/defaults" becomes "/usr/bin/defaults"; a path
    // outside the root stays as typed.
    ctx.argv0 = argv0.startsWith(ctx.root + QLatin1Char('/')) ? argv0.mid(ctx.root.size()) : argv0;
    ctx.args = args;
    ctx.asRoot = qEnvironmentVariable("MACSIM_UID") == QLatin1String("0");
    ctx.machine = loadState(ctx.root, QStringLiteral("machine"));
    SystemRoot::setRoot(ctx.root);
    // Logged before the tool runs, so a run that fails or is killed still leaves its line.
    logRun(ctx);
    return tool.run(ctx);
}

std::optional<int> runCalledTool(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    const QString argv0 = QString::fromUtf8(argv[0]);
    const QString name = QFileInfo(argv0).fileName();
    if (name != QLatin1String("macsim")) {
        if (const Tool *tool = findTool(name))
            return runTool(*tool, argv0, args);
        err(name + QStringLiteral(": not a simulated tool\n"));
        return 127;
    }
    // "macsim defaults read" runs defaults with its first macOS path as argv0 and "read" as its
    // argument. That path carries no root, so the root has to come from the environment.
    if (const Tool *tool = args.isEmpty() ? nullptr : findTool(args.first()))
        return runTool(*tool, tool->paths.value(0, tool->name), args.mid(1));
    return std::nullopt;
}

QList<InitFn> &layoutSteps()
{
    return layouts();
}

QString stateDir(const QString &root)
{
    return MacSimState::dir(root);
}

QJsonObject loadState(const QString &root, const QString &name)
{
    return MacSimState::load(root, name);
}

void saveState(const QString &root, const QString &name, const QJsonObject &state)
{
    MacSimState::save(root, name, state);
}

QJsonObject updateState(const QString &root, const QString &name,
                        const std::function<void(QJsonObject &)> &change)
{
    return MacSimState::update(root, name, change);
}

QString home(const Context &ctx)
{
    return ctx.root + QStringLiteral("/Users/") + ctx.machine.value(QStringLiteral("user")).toString();
}

QString hostPath(const Context &ctx, const QString &path)
{
    // The slash added to the root keeps "/tmp/mac2" from counting as inside "/tmp/mac".
    if (!path.startsWith(QLatin1Char('/')) || path == ctx.root || path.startsWith(ctx.root + QLatin1Char('/')))
        return path;
    const QFileInfo here(path);
    const QString parent = here.absolutePath();
    // isSymLink keeps a dangling link, for which exists() is false. The parent "/" does not count,
    // since it is a folder on every machine and would keep a missing "/Foo" from being mapped.
    if (here.exists() || here.isSymLink() || (parent != QLatin1String("/") && QFileInfo(parent).isDir()))
        return path;
    return ctx.root + path;
}

void out(const QString &text)
{
    writeAll(stdout, text);
}

void err(const QString &text)
{
    writeAll(stderr, text);
}

void logRun(const Context &ctx)
{
    QJsonArray args;
    for (const QString &a : ctx.args)
        args.append(a);
    const QJsonObject line{{QStringLiteral("tool"), ctx.tool},
                           {QStringLiteral("path"), ctx.argv0},
                           {QStringLiteral("args"), args},
                           {QStringLiteral("root"), ctx.asRoot},
                           {QStringLiteral("pid"), qint64(::getpid())},
                           {QStringLiteral("ppid"), qint64(::getppid())}};
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    const QByteArray path = QFile::encodeName(stateDir(ctx.root) + QStringLiteral("/log.jsonl"));
    // O_APPEND and a single write for the whole line keep the lines of tools running at once
    // apart. A log that cannot be opened is passed over and the tool still runs.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ssize_t ignored = ::write(fd, bytes.constData(), size_t(bytes.size()));
    (void)ignored;
    ::close(fd);
}

namespace {

// Ends a child's whole process group when this tool ends before the child does,
// however it ends (the program that ran the tool was killed, and with it the tool):
// a script the tool runs, and everything the script started, never outlive it. A
// watcher process waits on a pipe that only this process holds open.
class GroupWatch
{
public:
    // `group` must already exist as a process group. When the pipe or the fork fails, there is no
    // watcher and the destructor has none to end.
    explicit GroupWatch(pid_t group)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_watcher = ::fork();
        // The watcher closes its copy of the write end; otherwise its read would never see the end
        // of the pipe.
        if (m_watcher == 0) {
            ::close(fds[1]);
            // Lets go of the tool's own input and outputs, so that the watcher does not hold them
            // open for whoever reads them.
            const int null = ::open("/dev/null", O_RDWR);
            for (int fd = 0; fd <= 2; ++fd)
                ::dup2(null, fd);
            char c = 0;
            // Nothing is ever written to the pipe: read returns 0 once the tool's end closes, and
            // only an interrupted read is repeated.
            while (::read(fds[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::kill(-group, SIGKILL);
            ::_exit(0);
        }
        ::close(fds[0]);
        m_pipe = fds[1];
    }
    // The watcher is killed before the pipe is closed, since closing it first would wake the
    // watcher and make it kill the group.
    ~GroupWatch()
    {
        // The child ended by itself: nothing to end.
        if (m_watcher > 0) {
            ::kill(m_watcher, SIGKILL);
            while (::waitpid(m_watcher, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (m_pipe >= 0)
            ::close(m_pipe);
    }
    GroupWatch(const GroupWatch &) = delete;
    GroupWatch &operator=(const GroupWatch &) = delete;

private:
    pid_t m_watcher = -1;
    int m_pipe = -1;
};

} // namespace

int runProgram(const Context &ctx, const QString &macPath, const QStringList &args, bool asRoot,
               QByteArray *capturedOut, QByteArray *capturedErr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORVEK_SYSTEM_ROOT"), ctx.root);
    // Without `asRoot` a MACSIM_UID already in the environment is left as it is, so a tool running
    // as root passes that on.
    if (asRoot)
        env.insert(QStringLiteral("MACSIM_UID"), QStringLiteral("0"));
    p.setProcessEnvironment(env);
    // Channels that are not captured go straight to this tool's own; with both captured, QProcess
    // keeps them separate.
    if (!capturedOut && !capturedErr)
        p.setProcessChannelMode(QProcess::ForwardedChannels);
    else if (!capturedErr)
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else if (!capturedOut)
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    // The child runs in a process group of its own, which ends with this tool.
    const pid_t parent = ::getpid();
    // Runs in the child before exec. The death signal reaches only this child, not what it starts,
    // which is why the group is watched too. If the parent ended before prctl took effect no
    // signal would come, so the parent's pid is compared afterwards.
    p.setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    const QString real = macPath.startsWith(QLatin1Char('/')) ? ctx.root + macPath : macPath;
    p.start(real, args);
    if (!p.waitForStarted(-1)) {
        err(QStringLiteral("%1: %2\n").arg(macPath, p.errorString()));
        return 127;
    }
    // Once started, the child has run setpgid, so its pid is also its group's id.
    const GroupWatch watch(pid_t(p.processId()));
    p.waitForFinished(-1);
    if (capturedOut)
        *capturedOut = p.readAllStandardOutput();
    if (capturedErr)
        *capturedErr = p.readAllStandardError();
    // A child ended by any signal is reported as 137, the status a shell gives for SIGKILL.
    if (p.exitStatus() == QProcess::CrashExit)
        return 128 + 9;
    return p.exitCode();
}

} // namespace MacSim
