/*
 * Works out the surroundings of one simulated tool call from the environment and the path it was
 * called by, and provides its output and log. The root folder has to be settled first, since the
 * shown program path is cut by it and the log path is built on it. Both output functions share one
 * helper that flushes after each text.
 */
#include "ToolRun.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// An absolute path without "." and ".." steps, doubled or trailing slashes.
std::string absoluteClean(const std::string &path)
{
    // Works on the text alone and follows no links: /a/./b//../c/ collects a and b, drops b at the
    // .. step and adds c, which gives /a/c. A .. at the top has no effect.
    std::string full = path;
    if (full.empty() || full.front() != '/') {
        char cwd[PATH_MAX];
        full = std::string(::getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + path;
    }
    std::vector<std::string> steps;
    size_t begin = 0;
    while (begin <= full.size()) {
        size_t end = full.find('/', begin);
        if (end == std::string::npos)
            end = full.size();
        const std::string step = full.substr(begin, end - begin);
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        begin = end + 1;
    }
    std::string clean;
    for (const std::string &s : steps)
        clean += "/" + s;
    return clean.empty() ? "/" : clean;
}

bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void writeAll(FILE *f, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
}

} // namespace

ToolRun ToolRun::resolve(const std::string &tool, const std::string &macPath, const std::string &argv0,
                         std::vector<std::string> args)
{
    ToolRun run;
    run.tool = tool;
    // A variable that is set but empty gives an empty root, without falling back to the call path.
    // When it is unset, /sim/usr/sbin/sysctl less /usr/sbin/sysctl leaves /sim.
    if (const char *root = std::getenv("ZORVEK_SYSTEM_ROOT"))
        run.root = *root ? absoluteClean(root) : std::string();
    else if (endsWith(argv0, macPath) && argv0.size() > macPath.size())
        run.root = argv0.substr(0, argv0.size() - macPath.size());
    // The added slash keeps a root of /sim from matching /simple/tool.
    run.argv0 = argv0.compare(0, run.root.size() + 1, run.root + "/") == 0 ? argv0.substr(run.root.size()) : argv0;
    run.args = std::move(args);
    const char *uid = std::getenv("MACSIM_UID");
    run.asRoot = uid && std::string(uid) == "0";
    return run;
}

void ToolRun::log() const
{
    const nlohmann::json line = {{"tool", tool},  {"path", argv0},         {"args", args},
                                 {"root", asRoot}, {"pid", ::getpid()}, {"ppid", ::getppid()}};
    // Newlines inside arguments are escaped, so each run stays on one line, and invalid UTF-8 is
    // replaced instead of throwing.
    const std::string bytes = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string path = root + "/var/macsim/log.jsonl";
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A log that cannot be opened is skipped, and the tool still runs.
    if (fd < 0)
        return;
    const ssize_t ignored = ::write(fd, bytes.data(), bytes.size());
    (void)ignored;
    ::close(fd);
}

void writeOut(const std::string &text)
{
    writeAll(stdout, text);
}

void writeErr(const std::string &text)
{
    writeAll(stderr, text);
}
