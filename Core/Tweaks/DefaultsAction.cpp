/*
 * Applies, tests and undoes one preference by running the defaults tool. read() gives the present
 * state; isApplied() compares it with the wanted value, and capture() turns it into a text that
 * revertCommands() later takes apart. That text is either the absent marker or the type, a bar and
 * the value, such as "int|48". The command builders only return commands and run nothing
 * themselves, so a state to go back to has to be captured before the apply commands are run.
 */
#include "Tweaks/DefaultsAction.h"

#include "System/Shell.h"
#include "System/ZorError.h"
#include "Tweaks/NumberText.h"

#include <charconv>
#include <cmath>

namespace {

const QString kDefaults = QStringLiteral("/usr/bin/defaults");
// Holds no bar, so it cannot be mistaken for a captured type and value.
const QString kAbsent = QStringLiteral("<absent>");

// Accepts both spellings of a true boolean, "1" and "true"; every other text counts as off.
bool readsOn(const QString &text)
{
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The whole text as a decimal floating-point number, nothing else around it.
std::optional<double> parseDecimal(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // from_chars accepts no leading plus, so "+5" is cut to "5". "+-5" keeps its plus and is
    // therefore refused instead of being read as -5.
    if (bytes.startsWith('+') && !bytes.startsWith("+-"))
        bytes.remove(0, 1);
    if (bytes.isEmpty())
        return std::nullopt;
    double v = 0;
    const char *end = bytes.constData() + bytes.size();
    const auto r = std::from_chars(bytes.constData(), end, v);
    // Stopping before the end means trailing text, so "12px" is not taken as 12.
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return v;
}

} // namespace

DefaultsAction::DefaultsAction(QString domain, QString key, QString type, JSONValue value,
                               std::optional<JSONValue> revertValue, std::optional<JSONValue> absentMeans)
    : m_domain(std::move(domain))
    , m_key(std::move(key))
    , m_type(std::move(type))
    , m_value(std::move(value))
    , m_revertValue(std::move(revertValue))
    , m_absentMeans(std::move(absentMeans))
{
}

// Translates the type words the tool prints into the flag names its write command takes. Anything
// else, including an empty text, becomes "raw", which capture() refuses to save.
QString DefaultsAction::writtenType(const QString &printed)
{
    if (printed == QLatin1String("boolean"))
        return QStringLiteral("bool");
    if (printed == QLatin1String("integer"))
        return QStringLiteral("int");
    if (printed == QLatin1String("float") || printed == QLatin1String("string"))
        return printed;
    return QStringLiteral("raw");
}

QString DefaultsAction::target() const
{
    return m_domain + QStringLiteral(" \u203A ") + m_key;
}

// A domain given as an absolute path names a preference file directly, and its commands are marked
// for administrator rights.
bool DefaultsAction::needsAdmin() const
{
    return m_domain.startsWith(QLatin1Char('/'));
}

DefaultsAction::Reading DefaultsAction::read() const
{
    const ShellResult r = Shell::run(kDefaults, {QStringLiteral("read"), m_domain, m_key});
    // A failing read counts as an absent key, and the type is then not asked for.
    if (r.status != 0)
        return {};
    QString printed = Shell::run(kDefaults, {QStringLiteral("read-type"), m_domain, m_key}).out;
    printed.remove(QStringLiteral("Type is "));
    return {true, r.out, writtenType(printed)};
}

bool DefaultsAction::isApplied() const
{
    // Every reading of a present key also asks its type; the applied test does not use it.
    const Reading r = read();
    // An absent key counts as applied only when the definition says what absence means and that
    // equals the wanted value.
    if (!r.present)
        return m_absentMeans && *m_absentMeans == m_value;
    if (m_value.isBool())
        return readsOn(r.text) == m_value.toBool();
    if (m_value.isNumber()) {
        const auto n = parseDecimal(r.text);
        // The tolerance absorbs float rounding: for a wanted 0.1, a printed 0.10000000149 matches,
        // while 0.10001 does not.
        return n && std::abs(*n - m_value.toNumber()) < 1e-6;
    }
    return r.text == m_value.toText();
}

std::optional<QString> DefaultsAction::capture() const
{
    const Reading r = read();
    if (!r.present)
        return kAbsent;
    if (r.type == QLatin1String("raw"))
        return std::nullopt;
    // The type comes first and holds no bar, so splitting at the first one restores a value such
    // as "a|b" whole.
    return r.type + QLatin1Char('|') + r.text;
}

Command DefaultsAction::write(const QString &type, const QString &text) const
{
    return Command{{kDefaults, QStringLiteral("write"), m_domain, m_key, QLatin1Char('-') + type, text},
                   needsAdmin()};
}

QList<Command> DefaultsAction::applyCommands() const
{
    const auto text = NumberText::defaultsText(m_value, m_type);
    if (!text)
        throw ZorError::definition(QStringLiteral("the value of %1 cannot be written").arg(target()));
    return {write(m_type, *text)};
}

// Decides between deleting and writing for both revertCommands() and revertTarget(), so the two
// agree. With nothing captured, a writable revert value means a write, otherwise a delete. A
// captured "int|48" means a write; the absent marker, or a text without a bar, means a delete.
bool DefaultsAction::revertDeletes(const std::optional<QString> &previous) const
{
    if (!previous && m_revertValue && NumberText::defaultsText(*m_revertValue, m_type))
        return false;
    return !previous || *previous == kAbsent || !previous->contains(QLatin1Char('|'));
}

QList<Command> DefaultsAction::revertCommands(const std::optional<QString> &previous) const
{
    // The last flag ignores a failure, since deleting a key that is already gone fails too.
    if (revertDeletes(previous))
        return {Command{{kDefaults, QStringLiteral("delete"), m_domain, m_key}, needsAdmin(), true}};
    // The conversion has a value here: with nothing captured, revertDeletes() returns false only
    // after the same conversion succeeded.
    if (!previous)
        return {write(m_type, *NumberText::defaultsText(*m_revertValue, m_type))};
    const qsizetype bar = previous->indexOf(QLatin1Char('|'));
    const QString type = previous->left(bar);
    QString text = previous->mid(bar + 1);
    // A boolean is captured as the tool printed it, so "bool|1" is written back as -bool true.
    if (type == QLatin1String("bool"))
        text = readsOn(text) ? QStringLiteral("true") : QStringLiteral("false");
    return {write(type, text)};
}

QString DefaultsAction::show(const std::optional<QString> &state) const
{
    if (!state)
        return QStringLiteral("\u2014");
    if (*state == kAbsent)
        return QStringLiteral("(not set)");
    const qsizetype bar = state->indexOf(QLatin1Char('|'));
    // Drops the type for display, so "int|48" shows as 48; a text without a bar is shown whole.
    return bar < 0 ? *state : state->mid(bar + 1);
}

std::optional<QString> DefaultsAction::revertTarget(const std::optional<QString> &previous) const
{
    // A delete fails also when the key is gone already; what counts is that it is gone.
    if (revertDeletes(previous))
        return kAbsent;
    // Reverting by a write names no target state.
    return std::nullopt;
}

std::optional<QString> DefaultsAction::unsavable(const std::optional<QString> &captured) const
{
    // capture() gives nothing only for a value it cannot write back.
    if (captured)
        return std::nullopt;
    return QStringLiteral("%1 holds a value that cannot be saved (a list, a dictionary, data or a date), "
                          "so it was left unchanged.")
        .arg(target());
}
