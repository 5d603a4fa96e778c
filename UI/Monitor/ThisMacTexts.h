#pragma once

#include "StoreWatcher.h"

#include "System/HardwareDetails.h"
#include "System/SystemProfile.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The This Mac card's texts, from the store's profile and hardware details: the
// processor, graphics, memory and system rows and the SIP and Gatekeeper states.
class ThisMacTexts : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString chip READ chip NOTIFY hardwareChanged)
    Q_PROPERTY(QString cores READ cores NOTIFY hardwareChanged)
    Q_PROPERTY(QString graphics READ graphics NOTIFY hardwareChanged)
    Q_PROPERTY(QString graphicsLine READ graphicsLine NOTIFY hardwareChanged)
    Q_PROPERTY(QString memory READ memory NOTIFY hardwareChanged)
    Q_PROPERTY(QString memoryLine READ memoryLine NOTIFY hardwareChanged)
    Q_PROPERTY(QString system READ system NOTIFY hardwareChanged)
    Q_PROPERTY(QString systemLine READ systemLine NOTIFY hardwareChanged)
    Q_PROPERTY(QString sip READ sip NOTIFY hardwareChanged)
    Q_PROPERTY(QString gatekeeper READ gatekeeper NOTIFY hardwareChanged)
    QML_ELEMENT

public:
    explicit ThisMacTexts(QObject *parent = nullptr);

    QString chip() const;
    QString cores() const { return coreLine(profile(), hardware()); }
    QString graphics() const;
    QString graphicsLine() const { return graphicsLineOf(profile(), hardware()); }
    QString memory() const { return memorySize(profile()); }
    QString memoryLine() const { return memorySub(hardware()); }
    QString system() const { return profile().osVersion; }
    QString systemLine() const { return systemLineOf(profile(), hardware()); }
    QString sip() const { return hardware().sip; }
    QString gatekeeper() const;
    Q_SIGNAL void hardwareChanged();

    // "8 cores · 16 threads · 2.4 GHz base", or "8 performance + 4 efficiency cores".
    static QString coreLine(const SystemProfile &profile, const HardwareDetails &hardware);
    // "10-core GPU · unified memory · Metal 3": the parts that are known.
    static QString graphicsLineOf(const SystemProfile &profile, const HardwareDetails &hardware);
    // "16 GB unified memory" or "16 GB RAM".
    static QString memorySize(const SystemProfile &profile);
    // "2× 8 GB · 2667 MHz · DDR4", or "Reading…" while nothing is known.
    static QString memorySub(const HardwareDetails &hardware);
    // "Build 23E224 · Mac15,6".
    static QString systemLineOf(const SystemProfile &profile, const HardwareDetails &hardware);

protected:
    void watch(AppModel *model) override;

private:
    const SystemProfile &profile() const;
    const HardwareDetails &hardware() const;
};
