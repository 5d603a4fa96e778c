#pragma once

#include "support/SimMac.h"

// Sets (or, with an undefined value, removes) one of the simulated Mac's kernel variables.
inline void setSysctl(SimMac &mac, const QString &name, const QJsonValue &value)
{
    mac.updateState("sysctl", [&](QJsonObject &s) {
        QJsonObject v = s.value("values").toObject();
        if (value.isUndefined())
            v.remove(name);
        else
            v.insert(name, value);
        s.insert("values", v);
    });
}
