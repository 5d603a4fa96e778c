// Cleaner::size over a tree of 20,000 files against `du -sk` of the same tree.
#include "Maintenance/Cleaner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Times Cleaner::size and a spawned du over one shared tree, which tree() builds on its first call
// and which is removed when the program ends normally. Both benchmarks call tree() ahead of their
// timed loop, so building it is not counted.
extern char **environ;

namespace {

// 100 folders of 200 small files, made once for the whole run.
const QString &tree()
{
    // Declared before root, whose initialiser needs its path.
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString top = dir.path() + QStringLiteral("/tree");
        for (int d = 0; d < 100; ++d) {
            const QString folder = top + QStringLiteral("/dir%1/sub").arg(d);
            QDir().mkpath(folder);
            for (int f = 0; f < 200; ++f) {
                QFile file(folder + QStringLiteral("/file%1.bin").arg(f));
                // File f holds 100 + 37 * f bytes, from 100 to 7,463; that makes 756,300 bytes a
                // folder and about 75.6 MB in all.
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray(100 + f * 37, 'x'));
            }
        }
        return top;
    }();
    return root;
}

void BM_CleanerSize(benchmark::State &state)
{
    const QString root = tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(Cleaner::size(root));
}
BENCHMARK(BM_CleanerSize)->Unit(benchmark::kMillisecond);

void BM_DuSk(benchmark::State &state)
{
    QByteArray root = QFile::encodeName(tree());
    // argv takes pointers to writable characters, so these are arrays and not literals.
    char prog[] = "/usr/bin/du";
    char sk[] = "-sk";
    char *argv[] = {prog, sk, root.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn(&pid, prog, &actions, nullptr, argv, environ);
        int st = 0;
        // Waiting makes an iteration cover du's whole run, start-up included, and leaves no zombie
        // behind.
        waitpid(pid, &st, 0);
        benchmark::DoNotOptimize(st);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_DuSk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
