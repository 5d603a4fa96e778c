#pragma once

#include "AIServices.h"

#include "support/SimMac.h"

// What an assistant test runs against: a fresh simulated Mac (whose user defaults
// hold the "ai.*" settings), keys in memory, and every provider and the shared
// service pointed at one loopback double.
struct AssistantWorld : AIServices
{
    SimMac mac;

    ~AssistantWorld() { qunsetenv("ZORVEK_AI_DEBUG"); }
};
