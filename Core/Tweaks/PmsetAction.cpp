/*
 * Reads one power setting and describes changes to it as pmset commands that need administrator
 * rights. The applied check and the capture both start from settings(), which picks the power
 * source by the scope that set() also writes to. Nothing here changes the system; the commands are
 * returned for the caller to run.
 */
#include "Tweaks/PmsetAction.h"

#include "System/PowerSettings.h"
#include "System/Shell.h"

PmsetAction::PmsetAction(QString setting, qint64 value, QString scope, std::optional<qint64> revertValue)
    : m_setting(std::move(setting))
    , m_value(value)
    , m_scope(std::move(scope))
    , m_revertValue(revertValue)
{
}

QMap<QString, QString> PmsetAction::current()
{
    return PowerSettings::current();
}

QMap<QString, QString> PmsetAction::settings() const
{
    QString source;
    // Any scope other than these three, "-a" included, falls through to the settings in use now.
    if (m_scope == QLatin1String("-b"))
        source = QStringLiteral("Battery Power");
    else if (m_scope == QLatin1String("-c"))
        source = QStringLiteral("AC Power");
    else if (m_scope == QLatin1String("-u"))
        source = QStringLiteral("UPS Power");
    else
        return current();
    const ShellResult r = Shell::run(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g"), QStringLiteral("custom")});
    return PowerSettings::parseSource(r.out, source);
}

QString PmsetAction::target() const
{
    return QStringLiteral("pmset ") + m_setting;
}

bool PmsetAction::isApplied() const
{
    const QMap<QString, QString> now = settings();
    const auto it = now.constFind(m_setting);
    // The comparison is on text: value 10 matches only "10", and a setting that was not reported
    // counts as not applied.
    return it != now.cend() && *it == QString::number(m_value);
}

std::optional<QString> PmsetAction::capture() const
{
    const QMap<QString, QString> now = settings();
    const auto it = now.constFind(m_setting);
    if (it == now.cend())
        return std::nullopt;
    return *it;
}

Command PmsetAction::set(const QString &text) const
{
    return Command{{QStringLiteral("/usr/bin/pmset"), m_scope, m_setting, text}, true};
}

QList<Command> PmsetAction::applyCommands() const
{
    return {set(QString::number(m_value))};
}

QList<Command> PmsetAction::revertCommands(const std::optional<QString> &previous) const
{
    if (previous)
        return {set(*previous)};
    // Without a saved state the fixed revert value is used; without either there is no command and
    // the setting stays as it is.
    if (m_revertValue)
        return {set(QString::number(*m_revertValue))};
    return {};
}
