#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// One connected controller as the tester lists it, with its battery text.
struct ControllerPad
{
    Q_GADGET
    Q_PROPERTY(QString key READ key)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QVariant battery READ batteryValue)
    Q_PROPERTY(bool charging MEMBER charging)
    Q_PROPERTY(QString batteryText READ batteryText)
    Q_PROPERTY(bool batteryLow READ batteryLow)

public:
    quint64 id = 0;
    QString name;
    std::optional<float> battery; // 0 to 1
    bool charging = false;

    QString key() const { return QString::number(id); }
    QVariant batteryValue() const { return battery ? QVariant(*battery) : QVariant(); }
    // "85%", "85% · charging"; empty without a battery level.
    QString batteryText() const { return battery ? batteryTextOf(*battery, charging) : QString(); }
    // A shown level below 20%.
    bool batteryLow() const { return battery && *battery >= 0 && wholePercent(*battery) < 20; }

    // The level's whole percent. The product is rounded to four decimals first, so
    // that a level stored as 0.19 reads 19 and not 18.
    static int wholePercent(float level);
    static QString batteryTextOf(float level, bool charging);

    friend bool operator==(const ControllerPad &, const ControllerPad &) = default;
};

Q_DECLARE_METATYPE(ControllerPad)
