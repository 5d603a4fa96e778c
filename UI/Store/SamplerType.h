#pragma once

#include "Monitor/SystemSampler.h"

#include <QtQml/qqmlregistration.h>

// The store's live sampler as views name it in typed properties; they never make one.
struct SamplerType
{
    Q_GADGET
    QML_FOREIGN(SystemSampler)
    QML_NAMED_ELEMENT(SystemSampler)
    QML_UNCREATABLE("The store runs the sampler.")
};
