// Shell::run against a bare posix_spawn + waitpid of the same program.
#include "Platform/SystemRoot.h"
#include "System/Shell.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

static void BM_PosixSpawn(benchmark::State &state)
{
    // posix_spawn takes its arguments as non-const char pointers, so the path sits in a writable
    // array, which serves as both the program to start and argv[0].
    char prog[] = "/bin/true";
    char *argv[] = {prog, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn(&pid, prog, nullptr, nullptr, argv, environ);
        int st = 0;
        // Waiting inside the loop counts the child's whole life in the measured time and reaps it,
        // so finished children don't pile up over the iterations.
        waitpid(pid, &st, 0);
        benchmark::DoNotOptimize(st);
    }
}
BENCHMARK(BM_PosixSpawn)->Unit(benchmark::kMicrosecond);

static void BM_ShellRun(benchmark::State &state)
{
    for (auto _ : state) {
        ShellResult r = Shell::run(QStringLiteral("/bin/true"));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ShellRun)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Against this machine's /bin/true, not a simulated Mac's.
    SystemRoot::setRoot(QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
