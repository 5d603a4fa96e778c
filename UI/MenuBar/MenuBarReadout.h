#pragma once

#include "Monitor/SystemSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SystemSampler;

Q_MOC_INCLUDE("Monitor/SystemSampler.h")

// The menu-bar label's text and the panel's five gauges, from the sampler's
// latest snapshot; they follow it once a second.
class MenuBarReadout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SystemSampler *sampler READ sampler WRITE setSampler NOTIFY samplerChanged)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QVariantList gauges READ gauges NOTIFY changed)
    QML_ELEMENT

public:
    using QObject::QObject;

    SystemSampler *sampler() const;
    void setSampler(SystemSampler *sampler);
    Q_SIGNAL void samplerChanged();

    QString label() const { return labelText(snapshot()); }
    QVariantList gauges() const { return gaugesOf(snapshot()); }
    Q_SIGNAL void changed();

    // "23%", or "23% 54°" with a hottest temperature; fractions are cut.
    static QString labelText(const SystemSnapshot &snapshot);
    // {title, value, fill, color} of CPU, GPU, Memory, Temp and Ping; fills held
    // between 0 and 1, missing readings "—" with an empty bar.
    static QVariantList gaugesOf(const SystemSnapshot &snapshot);

private:
    SystemSnapshot snapshot() const;

    QPointer<SystemSampler> m_sampler;
};
