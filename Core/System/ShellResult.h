#pragma once

#include <QString>

// What a finished program left behind. `status` is -1 when it could not be started.
struct ShellResult
{
    int status = -1;
    QString out;
    QString err;

    bool ok() const { return status == 0; }
    friend bool operator==(const ShellResult &, const ShellResult &) = default;
};
