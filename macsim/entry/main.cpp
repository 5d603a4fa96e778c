// macsim: the simulated Mac's one entry, the program every tool link points to,
// chosen by the name it is called under (or "macsim <tool> ..."). It answers the
// tools that need no library itself, so that they start as fast as a small
// program, and hands every other call, by exec under the same name, to the
// program that holds it: macsim-archive (ditto, with libarchive) or macsim-tools
// (the Qt tools, `macsim init` and `macsim machines`).
#include "IoregAccelerator.h"
#include "Ping.h"
#include "Sysctl.h"
#include "ToolRun.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct OwnTool
{
    const char *name;
    const char *macPath;
    int (*run)(const ToolRun &);
    // Whether this entry answers these arguments; without one, it answers all.
    bool (*claims)(const std::vector<std::string> &) = nullptr;
};

// The sampler's tools run every second or two: sysctl, ping and ioreg's accelerators.
constexpr OwnTool kOwnTools[] = {
    {"sysctl", Sysctl::kPath, Sysctl::run},
    {"ping", Ping::kPath, Ping::run},
    {"ioreg", IoregAccelerator::kPath, IoregAccelerator::run, IoregAccelerator::claims},
};

// The program holding a tool this entry does not answer itself.
const char *helperFor(const std::string &tool)
{
    return tool == "ditto" ? "macsim-archive" : "macsim-tools";
}

std::string baseName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ownFolder()
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    const std::string path(self, size_t(n));
    return path.substr(0, path.rfind('/'));
}

int handOver(const std::string &tool, char **argv)
{
    const std::string helper = ownFolder() + "/" + helperFor(tool);
    ::execv(helper.c_str(), argv);
    writeErr("macsim: cannot run " + helper + ": " + std::strerror(errno) + "\n");
    return 127;
}

int runOwn(const OwnTool &tool, const std::string &argv0, std::vector<std::string> args)
{
    const ToolRun run = ToolRun::resolve(tool.name, tool.macPath, argv0, std::move(args));
    if (run.root.empty()) {
        writeErr(std::string(tool.name) + ": no simulated Mac (set ZORVEK_SYSTEM_ROOT)\n");
        return 70;
    }
    run.log();
    return tool.run(run);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 1)
        return 64;
    const std::string argv0 = argv[0];
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string name = baseName(argv0);
    const bool multiCall = name == "macsim";
    if (multiCall) {
        if (args.empty())
            return handOver(name, argv);
        name = args.front();
    }
    for (const OwnTool &tool : kOwnTools) {
        if (name != tool.name)
            continue;
        std::vector<std::string> toolArgs = multiCall ? std::vector<std::string>(args.begin() + 1, args.end()) : args;
        if (tool.claims && !tool.claims(toolArgs))
            break;
        return runOwn(tool, multiCall ? tool.macPath : argv0, std::move(toolArgs));
    }
    return handOver(name, argv);
}
