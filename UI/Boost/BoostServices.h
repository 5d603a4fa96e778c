#pragma once

#include "Monitor/ProcessLoad.h"
#include "Platform/Workspace.h"

#include <QList>

#include <functional>

// The clock and the machine's processes as game boost meets them; tests
// replace the intervals and the busy-process reader.
struct BoostServices
{
    int tickMs = 1000;        // the running session's ticker
    int launchDelayMs = 2000; // between a launch and its automatic boost
    int watchMs = 1000;       // how often launches and quits are looked for
    std::function<QList<Workspace::RunningApplication>()> runningApplications;
    std::function<QList<ProcessLoad>()> topProcesses; // runs off the main thread

    static BoostServices system();
};
