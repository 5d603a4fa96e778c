#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <sys/types.h>

// A real process of this machine under the name a case needs: a copy of the
// simulated Mac's sample-application program, which runs until it is ended.
// It is ended when the object goes.
class TestProcess
{
public:
    // Starts a copy at `executable`; `uid` runs it as another user (needs root).
    explicit TestProcess(const QString &executable, std::optional<uid_t> uid = std::nullopt);
    ~TestProcess();
    TestProcess(const TestProcess &) = delete;
    TestProcess &operator=(const TestProcess &) = delete;

    qint32 pid() const { return m_pid; }
    bool running() const;
    void quit();

    // Lays out an application bundle whose executable is a copy of the program;
    // returns the executable's path.
    static QString makeBundle(const QString &bundle, const QVariantMap &info = {});
    // Copies the program to `path` (its folders made).
    static void copyProgram(const QString &path);

    // Running and not a zombie nobody reaped yet (detached processes belong to init).
    static bool alive(qint64 pid);

    // "background" when the process and its I/O are in the idle classes,
    // "normal" when both are the defaults, "mixed" or "gone" otherwise.
    static QString band(qint32 pid);

private:
    qint32 m_pid = 0;
};
