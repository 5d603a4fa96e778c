#pragma once

#include "Tweaks/TweakAction.h"

#include <QMap>

// A power-management setting, changed with `pmset <scope> <setting> <value>`.
// An action for all power sources ("-a") reads the settings in use now; one scoped
// to the battery ("-b"), the charger ("-c") or a UPS ("-u") reads that source's own
// settings, so that it reads and saves what it changes whatever the Mac runs on.
class PmsetAction : public TweakAction
{
public:
    PmsetAction(QString setting, qint64 value, QString scope, std::optional<qint64> revertValue);

    QString target() const override;
    bool hasState() const override { return true; }
    bool needsAdmin() const override { return true; }
    bool isApplied() const override;
    std::optional<QString> capture() const override;
    QList<Command> applyCommands() const override;
    QList<Command> revertCommands(const std::optional<QString> &previous) const override;

    const QString &setting() const { return m_setting; }
    qint64 value() const { return m_value; }
    const QString &scope() const { return m_scope; }

    // The Mac's power settings in use now (PowerSettings::current).
    static QMap<QString, QString> current();

private:
    QMap<QString, QString> settings() const;
    Command set(const QString &text) const;

    QString m_setting;
    qint64 m_value;
    QString m_scope;
    std::optional<qint64> m_revertValue;
};
