/*
 * Wires both process readers to the real machine and keeps the default intervals.
 */
#include "BoostServices.h"

#include "Monitor/SystemSampler.h"

BoostServices BoostServices::system()
{
    BoostServices s;
    s.runningApplications = &Workspace::runningApplications;
    s.topProcesses = &SystemSampler::topProcesses;
    return s;
}
