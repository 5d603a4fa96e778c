#pragma once

#include "CommandPolicy.h"
#include "Platform/HelperSocket.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <thread>

// The privileged helper daemon: listens on its Mach service's socket and, for the
// user who registered it and only from the program's own executable, runs the
// administrator commands the policy allows, one reply per request. A connection
// is greeted only once PeerCheck has settled that the checked process alone holds
// it, and each request must come from that process. The log writes every text
// escaped, one line per event.
class HelperDaemon
{
public:
    struct Options
    {
        QString service;
        QString socketPath;
        QString clientExe;                      // the only executable served
        std::chrono::milliseconds idleExit{0};  // exit after this long without connections; 0 never
        std::chrono::milliseconds commandLimit{0};
    };

    HelperDaemon(Options options, CommandPolicy policy);

    // Serves until idle; returns the process's exit status.
    int exec();

private:
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // The checked process, or nothing after logging why it is refused.
    std::optional<pid_t> acceptable(const HelperSocket &socket) const;
    void serve(HelperSocket socket) const;
    void reap(bool all);

    Options m_options;
    CommandPolicy m_policy;
    std::list<Worker> m_workers;
};
