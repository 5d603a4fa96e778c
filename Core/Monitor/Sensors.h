#pragma once

#include "Monitor/SensorReading.h"

class SMC;

// The sensor pass over the SMC's fixed key lists.
namespace Sensors {

// A reading from this machine's SMC; empty when it cannot be opened.
SensorReading read();
SensorReading read(SMC &smc);

} // namespace Sensors
