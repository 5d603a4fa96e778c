#pragma once

#include "Platform/SmcUserClient.h"

#include <QHash>

#include <sys/stat.h>

// The simulated Mac's SMC: a key table file, {"keys": {"TC0P": {"type": "sp78",
// "bytes": "2d80"}, ...}}, read again whenever the file changes, so that values
// set while the program runs show in the next reading.
class SimulatedSmc : public SmcUserClient
{
public:
    explicit SimulatedSmc(const QString &tableFile);

protected:
    bool hasService() override;
    std::optional<Key> key(quint32 code) override;

private:
    void refresh();

    QString m_file;
    QHash<quint32, Key> m_keys;
    bool m_loaded = false;
    struct stat m_seen = {};
};
