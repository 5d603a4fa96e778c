/*
 * Carries out two command-line modes on a tweak engine that each call loads for itself: a report
 * of the Mac's profile with one line per tweak, and the change of a single tweak. For the report,
 * readings are gathered side by side into slots laid out beforehand and printed once they are all
 * in. A change passes through lookup, the check that it fits this Mac and the engine's batch, then
 * prints the history entry and a fresh reading. A catalog that fails to load becomes a printed
 * line instead of an exception.
 */
#include "StatusReport.h"

#include "Console.h"

#include "System/ParallelReads.h"
#include "System/ProfileProbes.h"
#include "System/SystemProfile.h"
#include "System/ZorError.h"
#include "Tweaks/CatalogError.h"
#include "Tweaks/TweakEngine.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");
// Column width of the ids in the report; a longer id is cut so that the states still line up.
constexpr qsizetype kIdWidth = 26;

QString kindName(ZorError::Kind kind)
{
    switch (kind) {
    case ZorError::Kind::Definition:
        return QStringLiteral("definition");
    case ZorError::Kind::Admin:
        return QStringLiteral("admin");
    case ZorError::Kind::Command:
        return QStringLiteral("command");
    }
    // Reached only by a value outside the enumerators; with no default label, the compiler can
    // warn when a new kind is added.
    return QStringLiteral("unknown");
}

// The error with its kind and every detail, not only its short message.
QString diagnostic(const std::exception_ptr &error)
{
    // Rethrowing lets the handlers choose the text by type, so the pointer must not be null. The
    // catch-all has to stay last.
    try {
        std::rethrow_exception(error);
    } catch (const CatalogError &e) {
        return QStringLiteral("CatalogError: ") + e.description();
    } catch (const ZorError &e) {
        return QStringLiteral("ZorError.%1: %2").arg(kindName(e.kind()), e.message());
    } catch (const std::exception &e) {
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The engine, or nothing with `error` saying why the catalog could not be loaded.
std::unique_ptr<TweakEngine> loadEngine(QString *error)
{
    // *error is written only on failure; callers test the returned pointer, not the text.
    try {
        return std::make_unique<TweakEngine>();
    } catch (...) {
        *error = QStringLiteral("Could not load the catalog: ") + diagnostic(std::current_exception());
        return nullptr;
    }
}

// Tells, on standard error, of the stores the engine set aside since the last call.
void noteSetAside(TweakEngine &engine)
{
    for (const QString &text : engine.takeSetAside())
        Console::note(text);
}

// Exactly `width` characters: cut, or padded on the right with spaces.
QString fixedWidth(const QString &text, qsizetype width)
{
    // Cuts by code point, so a surrogate pair is never split in half. With a width of 26, a
    // 30-letter id loses its last 4 letters and a 10-letter id gains 16 spaces.
    QList<uint> chars = text.toUcs4();
    if (chars.size() > width)
        chars.resize(width);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), chars.size())
        .leftJustified(width, QLatin1Char(' '));
}

// What a tweak's line shows of the system: the applied test and each state.
struct Reading
{
    bool applied = false;
    QString states;
};

// Called from parallel reads in print(), so it takes the engine as const and returns its result by
// value. Actions without a state are left out; two with one give text such as "a=1; b=0", and none
// gives an empty text.
Reading read(const TweakEngine &engine, const Tweak &tweak)
{
    QStringList states;
    const bool applied = engine.isApplied(tweak);
    for (const ActionPtr &a : tweak.actions())
        if (a->hasState())
            states << a->target() + QLatin1Char('=') + a->show(a->capture());
    return {applied, states.join(QStringLiteral("; "))};
}

QString tweakLine(const Reading &reading, const SystemProfile &profile, const Tweak &tweak)
{
    const std::optional<QString> reason = profile.unfitReason(tweak.def().requires_);
    // Each mark is four characters wide, which keeps the ids in one column. A reason wins over the
    // applied test: an unfit tweak shows "--" even when its settings happen to be in place.
    const QString mark = reason           ? QStringLiteral(" -- ")
                         : reading.applied ? QStringLiteral(" ON ")
                                           : QStringLiteral(" off");
    QString line = QLatin1Char('[') + mark + QStringLiteral("] ") + fixedWidth(tweak.id(), kIdWidth)
                   + QLatin1Char(' ') + reading.states;
    if (reason)
        line += QStringLiteral("  (") + *reason + QLatin1Char(')');
    return line;
}

QString truth(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

namespace StatusReport {

void print()
{
    // The profile's probes and every tweak's readings run side by side in one go;
    // what they print keeps its order.
    QString loadError;
    const std::unique_ptr<TweakEngine> engine = loadEngine(&loadError);
    if (engine)
        noteSetAside(*engine);
    // Without an engine the list is empty, so the parallel run below covers the probes alone and
    // never dereferences the null engine.
    const QList<TweakPtr> tweaks = engine ? engine->tweaks() : QList<TweakPtr>();
    ProfileProbes probes;
    QList<Reading> readings(tweaks.size());
    // The raw pointer is taken once, before the threads start: the list's own non-const access
    // could detach while several of them write. The list must not be resized until the run is
    // over.
    Reading *out = readings.data();
    // One index range serves both kinds of work. If there were 5 probes, index 4 would be the last
    // probe and index 7 the tweak at position 2. Each index writes only its own slot.
    ParallelReads::run(ProfileProbes::count + tweaks.size(), [&](qsizetype i) {
        if (i < ProfileProbes::count)
            probes.read(i);
        else
            out[i - ProfileProbes::count] = read(*engine, *tweaks[i - ProfileProbes::count]);
    });

    const SystemProfile p = probes.profile();
    Console::line(QStringLiteral("Zorvek for Mac: status (read-only)"));
    Console::line(p.model + kDot + p.cpu + kDot + QString::number(p.memoryGB) + QStringLiteral(" GB") + kDot
                  + p.osVersion + kDot + (p.isLaptop ? QStringLiteral("laptop") : QStringLiteral("desktop")) + kDot
                  + (p.isAppleSilicon ? QStringLiteral("Apple silicon") : QStringLiteral("Intel")));
    QStringList keys(p.pmsetKeys.cbegin(), p.pmsetKeys.cend());
    std::sort(keys.begin(), keys.end());
    Console::line(QStringLiteral("pmset settings: ") + keys.join(QStringLiteral(", ")));
    Console::line();

    // The profile above does not need the catalog, so it is printed even when the engine is
    // missing.
    if (!engine) {
        Console::line(loadError);
        return;
    }
    for (qsizetype i = 0; i < tweaks.size(); ++i)
        Console::line(tweakLine(readings[i], p, *tweaks[i]));
    Console::line();
    Console::line(QString::number(tweaks.size()) + QStringLiteral(" tweaks loaded"));
}

int change(const QString &id, bool apply)
{
    QString loadError;
    const std::unique_ptr<TweakEngine> engine = loadEngine(&loadError);
    if (!engine) {
        Console::line(loadError);
        return 1;
    }
    noteSetAside(*engine);
    const TweakPtr tweak = engine->find(id);
    if (!tweak) {
        Console::line(QStringLiteral("No tweak '") + id + QStringLiteral("'."));
        return 2;
    }
    // A tweak for another kind of Mac is neither applied nor reverted: what its
    // actions would write is another Mac's setting.
    if (const std::optional<QString> reason = SystemProfile::detect().unfitReason(tweak->def().requires_)) {
        Console::line(tweak->def().name + QStringLiteral(" is not for this Mac: ") + *reason
                      + QStringLiteral(" Nothing was changed."));
        return 1;
    }
    // Two separate outcomes, both keyed by tweak id: the returned results hold changes that
    // failed, this one changes that were made but not recorded.
    TweakEngine::Results unrecorded;
    const TweakEngine::Results results = apply ? engine->apply({tweak}, &unrecorded) : engine->revert({tweak}, &unrecorded);
    noteSetAside(*engine);
    const QList<ChangeEntry> entries = engine->history().entries();
    // first() must not be called on an empty list. Without an entry the line below starts with "?"
    // and no before and after values follow.
    const std::optional<ChangeEntry> entry = entries.isEmpty() ? std::nullopt : std::optional(entries.first());
    const auto error = results.constFind(id);

    Console::line((entry ? entry->kind : QStringLiteral("?")) + QLatin1Char(' ') + tweak->def().name
                  + QStringLiteral(": ") + (error != results.cend() ? *error : QStringLiteral("ok")));
    if (entry)
        for (const ChangeLine &l : entry->lines)
            Console::line(QStringLiteral("  ") + l.target + QStringLiteral(": ") + l.before + QStringLiteral(" \u2192 ")
                          + l.after);
    // The change stands, but the program's records do not show it.
    const auto note = unrecorded.constFind(id);
    if (note != unrecorded.cend())
        Console::line(QStringLiteral("  not recorded: ") + *note);
    // Asks the engine again after the change, so the line shows the state now in force rather than
    // the one requested.
    Console::line(QStringLiteral("  applied now: ") + truth(engine->isApplied(*tweak)) + QStringLiteral(", backup kept: ")
                  + truth(engine->backups().contains(id)));
    return error != results.cend() || note != unrecorded.cend() ? 1 : 0;
}

} // namespace StatusReport
