/*
 * Turns a tool call written by the model into a text answer. The JSON arguments are parsed
 * leniently, the tool name picks a handler, and the handler reads the store, the prompt's
 * summaries, the diagnostic report folders or the memory file. Suggestion tools also append to a
 * list owned by the caller, which doubles as the record of what has already been offered. Names
 * that come from the catalog or from file names pass through AgentPrompt::oneLine before they
 * enter an answer, so each keeps to its own line.
 */
#include "Assistant/AgentTools.h"

#include "Assistant/AgentToolSchemas.h"
#include "Assistant/ZorMemory.h"
#include "Platform/SystemRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// The call's parameters. A value of the wrong JSON type counts as absent.
class Arguments
{
public:
    // Text that does not parse gives a null document, whose object is empty. Malformed arguments
    // are therefore handled like a call without parameters, and the handlers need no parse-error
    // path.
    explicit Arguments(const QString &json)
    {
        const QJsonDocument doc = QJsonDocument::fromJson(json.isEmpty() ? QByteArray("{}") : json.toUtf8());
        m_object = doc.object(); // empty unless the top level is an object
    }

    // Keeps an absent parameter apart from an empty string. Callers use this for the optional
    // reason and for the page label, where only an absent value gets the default text.
    std::optional<QString> text(const QString &name) const
    {
        const QJsonValue v = m_object.value(name);
        return v.isString() ? std::optional(v.toString()) : std::nullopt;
    }
    QString textOrEmpty(const QString &name) const { return text(name).value_or(QString()); }
    // Only a JSON true counts; the string "true" or the number 1 reads as false, and the search
    // then keeps applied tweaks in its results.
    bool flag(const QString &name) const { return m_object.value(name).isBool() && m_object.value(name).toBool(); }
    // The string elements of an array parameter; other elements are skipped.
    QStringList strings(const QString &name) const
    {
        QStringList out;
        for (const QJsonValue &v : m_object.value(name).toArray())
            if (v.isString())
                out.append(v.toString());
        return out;
    }

private:
    QJsonObject m_object;
};

// Compares kind and target only, so a second offer with a different label or reason still counts
// as the same button.
bool hasSuggestion(const QList<AgentSuggestion> &list, const QString &kind, const QString &target)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const AgentSuggestion &s) { return s.kind == kind && s.target == target; });
}

} // namespace

// Names are compared exactly, including case, and must equal those in AgentToolSchemas::schemas().
// A required parameter the model left out reaches its handler as an empty string or list.
QString AgentTools::run(const QString &name, const QString &arguments, QList<AgentSuggestion> &suggestions) const
{
    const Arguments args(arguments);
    if (name == QLatin1String("search_tweaks"))
        return search(args.textOrEmpty(QStringLiteral("query")), args.flag(QStringLiteral("only_not_applied")));
    if (name == QLatin1String("get_mac_info"))
        return m_prompt.macSummary() + QStringLiteral("\nLive now:\n") + m_prompt.liveSummary();
    if (name == QLatin1String("read_mac_data"))
        return m_prompt.readMacData(args.textOrEmpty(QStringLiteral("topic")));
    if (name == QLatin1String("get_crash_report"))
        return crashReport();
    if (name == QLatin1String("list_applied_tweaks"))
        return applied();
    if (name == QLatin1String("suggest_tweaks")) {
        // Elements that are not strings are already gone here, so the count passed on covers the
        // string ids alone, repeats included.
        const QStringList ids = args.strings(QStringLiteral("tweak_ids"));
        return suggestTweaks(ids, ids.size(), args.text(QStringLiteral("reason")), suggestions);
    }
    if (name == QLatin1String("suggest_action")) {
        const QString id = args.textOrEmpty(QStringLiteral("action"));
        const QList<AgentToolSchemas::Action> &actions = AgentToolSchemas::actions();
        const auto action = std::find_if(actions.begin(), actions.end(),
                                         [&](const AgentToolSchemas::Action &a) { return a.id == id; });
        if (action == actions.end())
            return QStringLiteral("Unknown action.");
        // The first offer stays as it is; the reason given with a repeated call is dropped.
        if (hasSuggestion(suggestions, QStringLiteral("action"), id))
            return QStringLiteral("Already shown.");
        suggestions.append({QStringLiteral("action"), id, action->label, args.text(QStringLiteral("reason"))});
        return QStringLiteral("Shown to the user with a 'Do it' button: ") + action->label
               + QStringLiteral(". Nothing has run.");
    }
    if (name == QLatin1String("open_page")) {
        const QString page = args.textOrEmpty(QStringLiteral("page"));
        if (!AgentPrompt::pages().contains(page))
            return QStringLiteral("Unknown page.");
        suggestions.append({QStringLiteral("page"), page,
                            args.text(QStringLiteral("label")).value_or(QStringLiteral("Open ") + page), std::nullopt});
        return QStringLiteral("Button shown.");
    }
    if (name == QLatin1String("remember")) {
        const QString fact = args.textOrEmpty(QStringLiteral("fact"));
        // The check has to come before remember(), which writes the fact to the memory file. The
        // refusal goes back to the model as an ordinary answer.
        if (looksSecret(fact))
            return QStringLiteral("Not saved: it looks like a key, password or personal detail.");
        return ZorMemory::remember(fact);
    }
    if (name == QLatin1String("forget"))
        return ZorMemory::forget(args.textOrEmpty(QStringLiteral("words")));
    return QStringLiteral("Unknown tool.");
}

// Scores each tweak by the query words its texts contain and describes the best twelve. A single
// matching word is enough to be listed, and an empty query matches nothing.
QString AgentTools::search(const QString &query, bool onlyNotApplied) const
{
    // Skipping empty parts matters: every string contains the empty string, so a doubled space
    // would otherwise add 3 + 2 + 1 + 1 = 7 points to every tweak.
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    struct Hit
    {
        AgentStore::Item item;
        int score;
    };
    QList<Hit> hits;
    for (const AgentStore::Item &item : m_store.items()) {
        if (onlyNotApplied && item.applied)
            continue;
        const TweakDefinition &d = item.tweak->def();
        const QString name = d.name.toLower(), category = d.category.toLower();
        const QString description = d.description.toLower(), why = d.why.value_or(QString()).toLower();
        int score = 0;
        // Each contains() counts as 0 or 1, however often the word occurs, and matches inside
        // longer words. For "mouse speed", a tweak named "Mouse speed" in category "Mouse" whose
        // description mentions only "speed", with no why text, scores (3 + 2) + (3 + 1) = 9.
        for (const QString &w : words)
            score += 3 * name.contains(w) + 2 * category.contains(w) + description.contains(w) + why.contains(w);
        if (score > 0)
            hits.append({item, score});
    }
    if (hits.isEmpty())
        return QStringLiteral("No tweak matches. Try other words.");
    // On equal scores recommended tweaks come first; the stable sort leaves the remaining ties in
    // catalog order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.item.tweak->def().recommended == true && b.item.tweak->def().recommended != true;
    });
    QStringList lines;
    for (const Hit &h : hits.mid(0, 12))
        lines.append(describe(h.item));
    return lines.join(QLatin1Char('\n'));
}

// The first four parts are always present and in this order; the flags after them appear only when
// they apply, so later positions vary from tweak to tweak.
QString AgentTools::describe(const AgentStore::Item &item)
{
    const TweakDefinition &d = item.tweak->def();
    QStringList parts{d.id, d.name, d.category, QStringLiteral("risk ") + riskText(d.riskLevel())};
    if (item.applied)
        parts.append(QStringLiteral("APPLIED"));
    if (d.recommended == true)
        parts.append(QStringLiteral("recommended"));
    if (item.unfit)
        parts.append(QStringLiteral("DOES NOT FIT THIS MAC: ") + *item.unfit);
    if (d.logout == true)
        parts.append(QStringLiteral("needs log out"));
    if (item.tweak->needsAdmin())
        parts.append(QStringLiteral("asks for the admin password"));
    if (d.persistent == false)
        parts.append(QStringLiteral("macOS resets it on restart"));
    parts.append(d.description);
    if (d.caution)
        parts.append(QStringLiteral("caution: ") + *d.caution);
    // Applied to the joined line, so a line break in any part, such as a description, cannot start
    // what looks like another result.
    return AgentPrompt::oneLine(parts.join(QStringLiteral(" | ")));
}

QString AgentTools::applied() const
{
    QStringList lines;
    for (const AgentStore::Item &item : m_store.items()) {
        if (!item.applied)
            continue;
        const TweakDefinition &d = item.tweak->def();
        QString line = d.id + QStringLiteral(": ") + d.name + QStringLiteral(" [") + d.category + QLatin1Char(']');
        // Tells the model which settings have no saved before-state, so it does not credit Zorvek
        // with them.
        if (!item.byZorvek)
            line += QStringLiteral(" (already set on this Mac, not by Zorvek)");
        lines.append(AgentPrompt::oneLine(line));
    }
    return lines.isEmpty() ? QStringLiteral("No tweaks are applied yet.") : lines.join(QLatin1Char('\n'));
}

// Adds a button for each id found in the catalog and not yet offered in `suggestions`. `given` is
// the number of ids the model listed and serves only to work out how many were skipped.
QString AgentTools::suggestTweaks(const QStringList &ids, qsizetype given, const std::optional<QString> &reason,
                                  QList<AgentSuggestion> &suggestions) const
{
    const QList<AgentStore::Item> items = m_store.items();
    QStringList names;
    QSet<QString> seen;
    // Distinct ids, kept in the order the model listed them.
    for (const QString &id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        // Ids match regardless of case, while `seen` compares them exactly. If the model lists
        // "abc" and "ABC", the second passes `seen` but is stopped by hasSuggestion, because the
        // stored target is the catalog's own spelling for both.
        const QString key = id.toLower();
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const AgentStore::Item &i) { return i.tweak->id().toLower() == key; });
        if (item == items.end() || hasSuggestion(suggestions, QStringLiteral("tweak"), item->tweak->id()))
            continue;
        suggestions.append({QStringLiteral("tweak"), item->tweak->id(), item->tweak->def().name, reason});
        names.append(AgentPrompt::oneLine(item->tweak->def().name));
    }
    if (names.isEmpty())
        return QStringLiteral("None of these ids exist. Use ids from search_tweaks.");
    QString answer = QStringLiteral("Shown to the user with Apply buttons: ") + names.join(QStringLiteral(", "))
                     + QLatin1Char('.');
    // With the ids "a", "a" and "x", where only "a" is in the catalog, given is 3 and one name was
    // added, so 2 are reported as skipped.
    if (given > names.size())
        answer += QStringLiteral(" %1 id(s) were unknown or repeated and skipped.").arg(given - names.size());
    return answer + QStringLiteral(" Nothing was applied.");
}

// Lists report files from the user's and the system's folders, counts them per app and names the
// newest. Only directory entries are used; no report is opened. A folder that does not exist
// contributes no entries.
QString AgentTools::crashReport()
{
    struct Report
    {
        QDateTime date;
        QString name;
    };
    static const QStringList extensions{QStringLiteral("ips"), QStringLiteral("panic"), QStringLiteral("crash"),
                                        QStringLiteral("spin"), QStringLiteral("hang")};
    // 2592000 seconds are 30 × 24 × 3600, thirty days. QDateTime compares moments in time, so a
    // UTC cutoff works with the local times of the files.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-2592000);
    QList<Report> reports;
    for (const QString &folder : {SystemRoot::homePath(QStringLiteral("Library/Logs/DiagnosticReports")),
                                  SystemRoot::path(QStringLiteral("/Library/Logs/DiagnosticReports"))}) {
        const QDir dir(folder);
        // Sorting by name gives the later stable sort a fixed starting order, so files with the
        // same time always come out alike, those from the home folder first.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &file : entries) {
            if (!extensions.contains(file.suffix()))
                continue;
            const QDateTime date = file.lastModified(); // invalid for a broken link: counts as old
            if (date.isValid() && date > cutoff)
                reports.append({date, file.fileName()});
        }
    }
    if (reports.isEmpty())
        return QStringLiteral("No crash, hang or panic reports in the last 30 days.");

    // Must run before the loop below, which records apps in the order it meets them, and before
    // the newest fifteen are taken from the front.
    std::stable_sort(reports.begin(), reports.end(), [](const Report &a, const Report &b) { return a.date > b.date; });
    int panics = 0;
    QStringList apps;
    QMap<QString, int> counts;
    for (const Report &r : reports) {
        // Looks at the whole file name, extension included, so both "panic-1.ips" and
        // "Foo-1.panic" count.
        if (r.name.toLower().contains(QLatin1String("panic")))
            ++panics;
        const QStringList pieces = r.name.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        // The app is the text before the first hyphen: "Foo-1.ips" and "Foo-2.hang" both count
        // towards "Foo".
        const QString app = pieces.isEmpty() ? r.name : pieces.first();
        // Has to be tested before the increment below, which creates the entry; the other way
        // round no app would ever be appended.
        if (!counts.contains(app))
            apps.append(app);
        ++counts[app];
    }
    // Equal counts keep the order in which the newest report of each app came.
    std::stable_sort(apps.begin(), apps.end(), [&](const QString &a, const QString &b) { return counts[a] > counts[b]; });
    QStringList byApp;
    for (const QString &app : apps.mid(0, 10))
        byApp.append(AgentPrompt::oneLine(app) + QStringLiteral(": ") + QString::number(counts[app]));
    QStringList newest;
    for (const Report &r : reports.mid(0, 15))
        newest.append(AgentPrompt::dateTime(r.date) + QStringLiteral("  ") + AgentPrompt::oneLine(r.name));
    // The last two texts go in with a single arg() call, which replaces both places in one pass.
    // With separate calls, a "%4" inside a file name in the first text would be taken for a place
    // to fill.
    return QStringLiteral("%1 reports in 30 days (%2 kernel panic(s)). By app: %3\nNewest:\n%4")
        .arg(reports.size())
        .arg(panics)
        .arg(byApp.join(QStringLiteral(", ")), newest.join(QLatin1Char('\n')));
}

// One matching alternative anywhere in the text is enough, so a fact that merely contains the word
// "password" is refused too.
bool AgentTools::looksSecret(const QString &fact)
{
    // Compiled once and reused. A key prefix counts only at the start of a word: "disk-space" does
    // not match "sk-", because no word boundary precedes its "s". The run of 24 or more characters
    // must hold both a letter and a digit, so a long ordinary word passes. Case is ignored, so
    // [a-z] covers capitals, and the Unicode option extends \w, \d and \b beyond ASCII.
    static const QRegularExpression pattern(
        QStringLiteral(
            // API keys: Groq, Google, OpenAI-style (OpenRouter's "sk-or-" too), Cerebras
            "\\b(?:gsk_|AIza|sk-|csk-)"
            // keys without a known prefix (Mistral's): a long run mixing letters and digits
            "|\\b(?=\\w*\\d)(?=\\w*[a-z])\\w{24,}\\b"
            // e-mail addresses
            "|@\\w+\\.\\w"
            "|password|passwd"
            // long digit runs, and card numbers written in groups
            "|\\b\\d{12,}\\b"
            "|\\b\\d{4}[ -]\\d{4,6}[ -]\\d{4,5}(?:[ -]\\d{1,4})?\\b"
            // phone numbers: international, North American and European ways of writing them
            "|\\+\\d{1,3}[ .-]?\\(?\\d{1,4}\\)?(?:[ .-]?\\d{2,4}){2,4}"
            "|\\(\\d{3}\\)\\s?\\d{3}[ .-]\\d{4}\\b|\\b\\d{3}[.-]\\d{3}[.-]\\d{4}\\b"
            "|\\b0\\d(?:[ .]\\d{2}){4}\\b|\\b0\\d{4} \\d{6}\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(fact).hasMatch();
}
