/*
 * Turns a command into a shell line whose arguments stay literal text, and hashes commands over
 * the fields their equality compares.
 */
#include "System/Command.h"

QString shellQuote(const QString &arg)
{
    QString quoted = arg;
    // Nothing can be escaped inside single quotes, so each one closes the quoting, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString Command::line() const
{
    QStringList quoted;
    quoted.reserve(args.size());
    for (const QString &a : args)
        quoted << shellQuote(a);
    const QString joined = quoted.join(QLatin1Char(' '));
    if (ignoreFailure)
        return QStringLiteral("(") + joined + QStringLiteral(" || true)");
    return joined;
}

size_t qHash(const Command &c, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, c.args.size());
    for (const QString &a : c.args)
        seed = combine(seed, a);
    seed = combine(seed, c.admin);
    seed = combine(seed, c.ignoreFailure);
    seed = combine(seed, c.isRestart);
    return seed;
}
