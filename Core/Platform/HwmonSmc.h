#pragma once

#include "Platform/SmcUserClient.h"

#include <QHash>

// SMC keys derived from Linux hardware monitors (/sys/class/hwmon): CPU and GPU
// temperatures, fans and power, encoded with the types a Mac's SMC uses. The
// monitors are found once; each read takes the monitor's current value.
class HwmonSmc : public SmcUserClient
{
public:
    explicit HwmonSmc(const QString &dir);

protected:
    bool hasService() override { return !m_sources.isEmpty(); }
    std::optional<Key> key(quint32 code) override;

private:
    // A key's source: a sysfs file holding an integer of `scale` units per value unit.
    struct Source
    {
        QString file;
        quint32 type = 0;
        double scale = 1;
        double fixed = -1; // a constant value instead of a file (the fan count)
    };
    void add(const char *key, const char *type, const QString &file, double scale);

    QHash<quint32, Source> m_sources;
};
