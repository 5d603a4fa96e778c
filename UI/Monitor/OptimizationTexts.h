#pragma once

#include "StoreWatcher.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The optimization card's texts, from the store's tweak counts, its Low Power
// Mode value as last read, and the running version.
class OptimizationTexts : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString version READ version NOTIFY countsChanged)
    Q_PROPERTY(QString applied READ applied NOTIFY countsChanged)
    Q_PROPERTY(QString share READ share NOTIFY countsChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY countsChanged)
    Q_PROPERTY(QString pending READ pending NOTIFY countsChanged)
    Q_PROPERTY(QString recommendedApplied READ recommendedApplied NOTIFY countsChanged)
    Q_PROPERTY(QString recommendedTotal READ recommendedTotal NOTIFY countsChanged)
    Q_PROPERTY(QString undone READ undone NOTIFY countsChanged)
    Q_PROPERTY(QString highRisk READ highRisk NOTIFY countsChanged)
    Q_PROPERTY(QString lowPowerMode READ lowPowerMode NOTIFY countsChanged)
    Q_PROPERTY(QString applyLabel READ applyLabel NOTIFY countsChanged)
    Q_PROPERTY(bool canApply READ canApply NOTIFY countsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY countsChanged)
    QML_ELEMENT

public:
    // What the card counts, as the store holds it now.
    struct Counts
    {
        int items = 0;
        int applied = 0;
        int recommended = 0;        // recommended tweaks that fit this Mac
        int recommendedApplied = 0; // of those, the applied ones
        int pending = 0;            // recommended, not applied, not of high risk
        int undone = 0;
        int highRisk = 0;           // applied tweaks of high risk
        bool busy = false;          // a batch of several tweaks runs
        std::optional<bool> lowPowerMode; // nothing: not on this Mac
        QString version;
    };

    explicit OptimizationTexts(QObject *parent = nullptr);

    QString version() const { return versionOf(counts()); }
    QString applied() const { return appliedOf(counts()); }
    QString share() const { return shareOf(counts()); }
    double fraction() const { return fractionOf(counts()); }
    QString pending() const { return pendingOf(counts()); }
    QString recommendedApplied() const { return QString::number(counts().recommendedApplied); }
    QString recommendedTotal() const { return QStringLiteral("/") + QString::number(counts().recommended); }
    QString undone() const { return QString::number(counts().undone); }
    QString highRisk() const { return QString::number(counts().highRisk); }
    QString lowPowerMode() const { return lowPowerModeOf(counts().lowPowerMode); }
    QString applyLabel() const { return applyLabelOf(counts()); }
    bool canApply() const { return counts().pending > 0 && !counts().busy; }
    bool busy() const { return counts().busy; }
    Q_SIGNAL void countsChanged();

    Counts counts() const;

    // "ZORVEK V1.0.0".
    static QString versionOf(const Counts &c);
    // "12 of 40 tweaks applied".
    static QString appliedOf(const Counts &c);
    // The applied share of all tweaks (0 without any), and as "30.0%".
    static double fractionOf(const Counts &c);
    static QString shareOf(const Counts &c);
    // "1 recommended tweak not applied yet".
    static QString pendingOf(const Counts &c);
    // "Apply Recommended (3 tweaks)".
    static QString applyLabelOf(const Counts &c);
    // "On", "Off", or "Not on this Mac".
    static QString lowPowerModeOf(const std::optional<bool> &on);

protected:
    void watch(AppModel *model) override;
};
