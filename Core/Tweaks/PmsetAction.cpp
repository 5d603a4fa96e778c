#include "Tweaks/PmsetAction.h"

#include "System/Shell.h"

#include <QRegularExpression>

PmsetAction::PmsetAction(QString setting, qint64 value, QString scope, std::optional<qint64> revertValue)
    : m_setting(std::move(setting))
    , m_value(value)
    , m_scope(std::move(scope))
    , m_revertValue(revertValue)
{
}

QMap<QString, QString> PmsetAction::parse(const QString &listing)
{
    static const QRegularExpression words(QStringLiteral("[ \t]+"));
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    QMap<QString, QString> settings;
    for (const QString &line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList w = line.split(words, Qt::SkipEmptyParts);
        if (w.size() >= 2 && integer.match(w[1]).hasMatch())
            settings.insert(w[0], w[1]);
    }
    return settings;
}

QMap<QString, QString> PmsetAction::current()
{
    return parse(Shell::run(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g")}).out);
}

QString PmsetAction::target() const
{
    return QStringLiteral("pmset ") + m_setting;
}

bool PmsetAction::isApplied() const
{
    const QMap<QString, QString> now = current();
    const auto it = now.constFind(m_setting);
    return it != now.cend() && *it == QString::number(m_value);
}

std::optional<QString> PmsetAction::capture() const
{
    const QMap<QString, QString> now = current();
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
    if (m_revertValue)
        return {set(QString::number(*m_revertValue))};
    return {};
}
