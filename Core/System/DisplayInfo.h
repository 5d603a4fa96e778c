#pragma once

#include <QString>

// One active display as the health check and the diagnosis show it.
struct DisplayInfo
{
    quint32 id = 0;
    QString name;
    int width = 0;
    int height = 0;
    double current = 0; // Hz
    double best = 0;    // the highest rate offered at the current size, never below `current`
    bool builtIn = false;

    friend bool operator==(const DisplayInfo &, const DisplayInfo &) = default;
};
