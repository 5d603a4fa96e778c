#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The simulated Mac: one program that acts as each macOS tool, chosen by the
// name it is called under, over the state kept in <root>/var/macsim/.
namespace MacSim {

// What a tool run sees.
struct Context
{
    QString root;      // the simulated Mac's root folder
    QString tool;      // the tool's name ("defaults")
    QString argv0;     // the program as typed, without the root ("/usr/bin/defaults")
    QStringList args;  // the arguments after the program
    bool asRoot = false; // running as the simulated Mac's root user
    QJsonObject machine; // var/macsim/machine.json
};

// What a tool's layout step sees when a fresh simulated Mac is made.
struct InitContext
{
    QString root;
    QString machineName;
    QJsonObject machine;
};

using RunFn = std::function<int(Context &)>;
using InitFn = std::function<void(const InitContext &)>;

struct Tool
{
    QString name;
    QStringList paths; // where the tool lives on a Mac ("/usr/bin/defaults")
    RunFn run;         // empty for a tool that another macsim program runs
    InitFn init;       // lays out the tool's state for a machine; may be empty
};

// Tools register themselves from their own source files.
struct Registration
{
    Registration(Tool tool);
};
const QList<Tool> &tools();
const Tool *findTool(const QString &name);

// Runs a tool called as `argv0` (a link inside the simulated Mac, or its macOS path
// with $ZORVEK_SYSTEM_ROOT set) and returns its exit status.
int runTool(const Tool &tool, const QString &argv0, const QStringList &args);

// Runs the tool a program was called as: a link named after it, or "macsim <tool> ...".
// Nothing when the call names no tool ("macsim init ..."), for the caller to handle.
std::optional<int> runCalledTool(int argc, char **argv);

// Layout steps that belong to no tool (folders, sample files...).
struct LayoutRegistration
{
    LayoutRegistration(InitFn fn);
};

// Makes a fresh simulated Mac in `dir`. Returns false with a message on failure.
bool init(const QString &dir, const QString &machineName, QString *error);
QStringList machineNames();

// State files under var/macsim/. `update` holds an exclusive lock across the
// read-modify-write so that concurrent tool runs never lose a change.
QString stateDir(const QString &root);
QJsonObject loadState(const QString &root, const QString &name);
void saveState(const QString &root, const QString &name, const QJsonObject &state);
QJsonObject updateState(const QString &root, const QString &name,
                        const std::function<void(QJsonObject &)> &change);

// The simulated user's home, <root>/Users/<name>.
QString home(const Context &ctx);

// A path given to a tool as a path on this machine. The program passes paths it
// already mapped (inside the root, or files of its own such as a temporary
// folder); a macOS path typed by hand ("/Applications/Foo.app") is mapped into
// the root when neither it nor its parent folder exists here.
QString hostPath(const Context &ctx, const QString &path);

// Output, written as bytes (UTF-8).
void out(const QString &text);
void err(const QString &text);

// Appends one line to var/macsim/log.jsonl: the tool, its arguments, whether it ran as
// root, and its process and parent process ids (which tell the program's own runs
// from those of the scripts it started).
void logRun(const Context &ctx);

// Runs a program of the simulated Mac (a macOS path) and returns its exit status,
// passing output through. `asRoot` makes it run as the simulated root user.
int runProgram(const Context &ctx, const QString &macPath, const QStringList &args, bool asRoot,
               QByteArray *capturedOut = nullptr, QByteArray *capturedErr = nullptr);

// ioreg answers per registry class; each class registers its own handler.
// The handler gets the context and ioreg's flags ("-r", "-a", "-d", "1", "-w", "0", ...).
struct IoregClass
{
    QString name;
    std::function<int(Context &, const QStringList &flags)> run;
};
struct IoregRegistration
{
    IoregRegistration(IoregClass cls);
};
const IoregClass *findIoregClass(const QString &name);

} // namespace MacSim

#define MACSIM_CONCAT2(a, b) a##b
#define MACSIM_CONCAT(a, b) MACSIM_CONCAT2(a, b)
#define MACSIM_TOOL(...) static const MacSim::Registration MACSIM_CONCAT(macsimTool_, __LINE__)(MacSim::Tool{__VA_ARGS__})
#define MACSIM_IOREG_CLASS(...) static const MacSim::IoregRegistration MACSIM_CONCAT(macsimIoreg_, __LINE__)(MacSim::IoregClass{__VA_ARGS__})
#define MACSIM_LAYOUT(fn) static const MacSim::LayoutRegistration MACSIM_CONCAT(macsimLayout_, __LINE__)(fn)
