#pragma once

#include "Tweaks/TweakDefinition.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

// The administrator commands the helper runs: exactly those the program sends,
// each by its program's absolute path and in the shape the program builds it.
// Power settings, kernel variables and system-wide preferences are the ones the
// shipped tweak catalog changes; the memory purge, DNS servers and the DNS cache
// flush, the Rosetta install and launchd jobs of the system domain are fixed
// shapes. Everything else, shell commands included, is answered "not handled",
// so that the program asks for the password instead.
class CommandPolicy
{
public:
    explicit CommandPolicy(const QList<TweakDefinition> &catalog);

    bool allowed(const QStringList &args) const;

private:
    bool pmset(const QStringList &a) const;
    bool sysctl(const QStringList &a) const;
    bool defaults(const QStringList &a) const;

    QSet<QString> m_pmsetSettings;
    QSet<QString> m_sysctlNames;
    QSet<std::pair<QString, QString>> m_preferences; // absolute domain, key
};
