#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The believable Macs a simulated Mac can be laid out as.
namespace Machines {

QStringList names();
QString defaultName();
// The machine's facts (written to var/macsim/machine.json); empty when unknown.
QJsonObject facts(const QString &name);

} // namespace Machines
