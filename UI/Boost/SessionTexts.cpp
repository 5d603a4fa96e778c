/*
 * Turns the boost model's session into ready-made lines for the views. The getters look at the
 * model on each read and hold no text of their own, while the static functions do the wording from
 * plain arguments. Both the session's and the clock's signals are passed on as changed, so the
 * elapsed time in the lines moves with each tick.
 */
#include "SessionTexts.h"

#include "BoostModel.h"

#include "Platform/ProcessPriority.h"

#include <QSet>

#include <algorithm>

void SessionTexts::setBoost(BoostModel *boost)
{
    if (boost == m_boost)
        return;
    // The old model must be let go first, or its ticks would go on refreshing these texts.
    if (m_boost)
        disconnect(m_boost, nullptr, this, nullptr);
    m_boost = boost;
    if (m_boost) {
        connect(m_boost, &BoostModel::sessionChanged, this, &SessionTexts::changed);
        connect(m_boost, &BoostModel::nowChanged, this, &SessionTexts::changed);
    }
    emit boostChanged();
    // A new model can change every line at once, before it sends a signal of its own.
    emit changed();
}

bool SessionTexts::live() const
{
    // Guards the other getters: they dereference the model and its session only when this is true.
    // The pointer clears itself when the model is destroyed.
    return m_boost && m_boost->session();
}

QString SessionTexts::title() const
{
    return live() ? QStringLiteral("Boosting ") + m_boost->session()->game : QString();
}

QString SessionTexts::status() const
{
    return live() ? statusLine(*m_boost->session(), m_boost->elapsed()) : QString();
}

QString SessionTexts::names() const
{
    return live() ? namesLine(m_boost->session()->throttled) : QString();
}

QString SessionTexts::panelLine() const
{
    return live() ? panelText(*m_boost->session(), m_boost->elapsed()) : QString();
}

QString SessionTexts::note() const
{
    return noteText(ProcessPriority::canRestore());
}

QString SessionTexts::statusLine(const BoostSession::State &session, const QString &elapsed)
{
    const qsizetype n = session.throttled.size();
    // Only a count of one drops the plural: "1 background app", but "0 background apps".
    QString line = QString::number(n) + QStringLiteral(" background app") + (n == 1 ? QString() : QStringLiteral("s"))
                   + QStringLiteral(" slowed down");
    if (session.caffeinatePid)
        line += QStringLiteral(" · Mac kept awake");
    return line + QStringLiteral(" · ") + elapsed;
}

QString SessionTexts::namesLine(const QList<BoostSession::Throttled> &throttled)
{
    // Several processes can share a name, so the set may hold fewer entries than the count in
    // statusLine.
    QSet<QString> distinct;
    for (const BoostSession::Throttled &t : throttled)
        distinct.insert(t.name);
    QStringList names(distinct.begin(), distinct.end());
    // A set has no fixed order; sorting keeps the line from reshuffling between ticks. Capitals
    // come first, so "Zoom" precedes "answers".
    std::sort(names.begin(), names.end()); // code-unit order: case-sensitive
    return names.join(QStringLiteral(", "));
}

QString SessionTexts::panelText(const BoostSession::State &session, const QString &elapsed)
{
    return QString::number(session.throttled.size()) + QStringLiteral(" apps slowed · ") + elapsed;
}

QString SessionTexts::noteText(bool canRestore)
{
    const QString common = QStringLiteral(
        "macOS already gives the game in front its own priority and Game Mode; boost clears the way around it. "
        "Slowed apps keep running, just in the background band, ");
    if (canRestore)
        return common + QStringLiteral("and are put back when the game quits, even if Zorvek was closed.");
    return common + QStringLiteral("but this system does not let Zorvek put them back: they stay slowed until they "
                                   "quit.");
}
