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

QMap<QString, QString> PmsetAction::parseSource(const QString &listing, const QString &source)
{
    QString block;
    bool inside = false;
    for (const QString &line : listing.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.front().isSpace() && line.endsWith(QLatin1Char(':')))
            inside = line.chopped(1) == source;
        else if (inside)
            block += line + QLatin1Char('\n');
    }
    return parse(block);
}

QMap<QString, QString> PmsetAction::settings() const
{
    QString source;
    if (m_scope == QLatin1String("-b"))
        source = QStringLiteral("Battery Power");
    else if (m_scope == QLatin1String("-c"))
        source = QStringLiteral("AC Power");
    else if (m_scope == QLatin1String("-u"))
        source = QStringLiteral("UPS Power");
    else
        return current();
    const ShellResult r = Shell::run(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("-g"), QStringLiteral("custom")});
    return parseSource(r.out, source);
}

QString PmsetAction::target() const
{
    return QStringLiteral("pmset ") + m_setting;
}

bool PmsetAction::isApplied() const
{
    const QMap<QString, QString> now = settings();
    const auto it = now.constFind(m_setting);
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
    if (m_revertValue)
        return {set(QString::number(*m_revertValue))};
    return {};
}
