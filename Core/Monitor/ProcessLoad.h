#pragma once

#include <QHash>
#include <QString>

// One process of the process listing: its command name and CPU percent (which
// can exceed 100 for a process busy on several cores).
struct ProcessLoad
{
    QString name;
    double cpu = 0;

    const QString &id() const { return name; }
    friend bool operator==(const ProcessLoad &, const ProcessLoad &) = default;
};

inline size_t qHash(const ProcessLoad &p, size_t seed = 0)
{
    return qHashMulti(seed, p.name, p.cpu);
}
