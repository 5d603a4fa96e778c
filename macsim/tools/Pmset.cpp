// pmset: power settings per power source, kept in var/macsim/pmset.json.
#include "MacSim.h"

#include <QJsonArray>

using namespace MacSim;

namespace {

// Both names serve two purposes: they are the keys under "profiles" in the saved state, and they
// are printed as they stand by showCustom and showBattery. Changing one would leave the settings
// already saved under the old key unreachable.
const QString kAC = QStringLiteral("AC Power");
const QString kBattery = QStringLiteral("Battery Power");

// A profile is an ordered list of [name, value] pairs, as pmset keeps its own order.
QJsonArray profile(const QJsonObject &state, const QString &source)
{
    // A missing "profiles" object or an unknown source gives an empty array rather than an error,
    // so callers simply print no settings.
    return state.value(QStringLiteral("profiles")).toObject().value(source).toArray();
}

// The name is padded on the right to 20 characters, so values line up after 22. A longer name is
// not cut: "Sleep On Power Button" has 21 characters, and its value therefore starts one column
// further right.
QString settingLine(const QString &name, const QString &value)
{
    return QStringLiteral(" %1 %2").arg(name, -20).arg(value);
}

// Looks up which processes hold an assertion against the setting and turns them into a suffix for
// its line. With the state that layout saves, "sleep" gives " (sleep prevented by powerd,
// sharingd)". A setting without processes gets an empty string, so showCurrent can append the
// result unconditionally.
QString remark(const QJsonObject &state, const QString &name)
{
    const QJsonArray procs = state.value(QStringLiteral("assertions")).toObject().value(name).toArray();
    if (procs.isEmpty())
        return {};
    QStringList names;
    for (const QJsonValue &p : procs)
        names << p.toString();
    if (name == QLatin1String("sleep"))
        return QStringLiteral(" (sleep prevented by %1)").arg(names.join(QStringLiteral(", ")));
    if (name == QLatin1String("displaysleep"))
        return QStringLiteral(" (display sleep prevented by %1)").arg(names.join(QStringLiteral(", ")));
    // Assertions recorded under another name have no wording here and add nothing to the line.
    return {};
}

QString currentSource(const QJsonObject &state)
{
    // A state without a source counts as running on AC, which matches what layout writes.
    return state.value(QStringLiteral("source")).toString(kAC);
}

int showCurrent(const QJsonObject &state)
{
    QString text = QStringLiteral("System-wide power settings:\n");
    const QJsonObject sys = state.value(QStringLiteral("systemWide")).toObject();
    // layout saves this object empty, so a fresh machine shows the heading with nothing below it.
    // Entries come out in the object's key order, not in the order they were added.
    for (auto it = sys.begin(); it != sys.end(); ++it)
        text += QStringLiteral(" %1\t\t%2\n").arg(it.key(), it.value().toString());
    text += QStringLiteral("Currently in use:\n");
    for (const QJsonValue &pair : profile(state, currentSource(state))) {
        const QString name = pair[0].toString();
        // Both halves of a pair must be JSON strings, because toString() gives an empty string for
        // a number and the value would vanish from the listing.
        text += settingLine(name, pair[1].toString()) + remark(state, name) + QLatin1Char('\n');
    }
    out(text);
    return 0;
}

int showCustom(const QJsonObject &state)
{
    QString text;
    const QJsonObject profiles = state.value(QStringLiteral("profiles")).toObject();
    // The order of the sections is fixed here, since a JSON object would give its keys sorted.
    // Sources without a profile are skipped: a desktop shows only "AC Power", and "UPS Power"
    // appears only if the state has such a profile, which layout never creates.
    for (const QString &source : {kBattery, kAC, QStringLiteral("UPS Power")}) {
        if (!profiles.contains(source))
            continue;
        text += source + QStringLiteral(":\n");
        for (const QJsonValue &pair : profiles.value(source).toArray())
            text += settingLine(pair[0].toString(), pair[1].toString()) + QLatin1Char('\n');
    }
    out(text);
    return 0;
}

int showBattery(const QJsonObject &state)
{
    QString text = QStringLiteral("Now drawing from '%1'\n").arg(currentSource(state));
    const QJsonObject batt = state.value(QStringLiteral("battery")).toObject();
    // The battery object's presence is what tells a laptop from a desktop here; without it the
    // output ends after the power source line.
    if (!batt.isEmpty()) {
        const QString status = batt.value(QStringLiteral("state")).toString(QStringLiteral("charged"));
        // With the values from layout, the finished line reads "-InternalBattery-0 (id=21823587)",
        // a tab, then "100%; charged; 0:00 remaining present: true". The percent sign after %2 is
        // literal, as no digit follows it.
        QString line = QStringLiteral(" -InternalBattery-0 (id=%1)\t%2%; %3")
                           .arg(batt.value(QStringLiteral("id")).toInt(21823587))
                           .arg(batt.value(QStringLiteral("percent")).toInt(100))
                           .arg(status);
        // This one status is printed without a time estimate. Any other status gets the
        // "remaining" text, or "(no estimate)" when the state has none.
        if (status != QLatin1String("AC attached; not charging"))
            line += QStringLiteral("; ") + batt.value(QStringLiteral("remaining")).toString(QStringLiteral("(no estimate)"));
        line += QStringLiteral(" present: true\n");
        text += line;
    }
    out(text);
    return 0;
}

// Applies name and value pairs to one or more profiles. For `pmset -a sleep 0 displaysleep 5` the
// flag is dropped and four words remain, making two pairs. Names and values are stored as given,
// without checking them against known settings.
int change(Context &ctx, const QString &flag)
{
    QStringList pairs = ctx.args.mid(1);
    // An odd count means a name without its value. This is checked before the root test, so a
    // malformed command gets the usage text whoever runs it.
    if (pairs.isEmpty() || pairs.size() % 2 != 0) {
        err(QStringLiteral("Usage: pmset <options>\n"));
        return 1;
    }
    if (!ctx.asRoot) {
        out(QStringLiteral("'%1' must be run as root...\n").arg(ctx.argv0));
        return 1;
    }
    // The change works on the state handed to this callback, not on the copy that run loaded
    // earlier for the -g listings.
    updateState(ctx.root, QStringLiteral("pmset"), [&](QJsonObject &state) {
        QJsonObject profiles = state.value(QStringLiteral("profiles")).toObject();
        QStringList sources;
        // -a covers the profiles that exist, so on a desktop it touches AC only. The final branch
        // is -c, because run passes no other flag.
        if (flag == QLatin1String("-a"))
            sources = profiles.keys();
        else if (flag == QLatin1String("-b"))
            sources = {kBattery};
        else
            sources = {kAC};
        for (const QString &source : sources) {
            // Keeps -b from creating a battery profile on a machine without one; the command then
            // changes nothing and still returns 0.
            if (!profiles.contains(source))
                continue;
            QJsonArray list = profiles.value(source).toArray();
            // Pairs are applied from left to right, so when a name is given twice the last value
            // wins: `sleep 5 sleep 0` stores 0.
            for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
                bool found = false;
                for (qsizetype j = 0; j < list.size(); ++j) {
                    if (list[j][0].toString() == pairs[i]) {
                        // Replacing the entry at its own index keeps the listing's order. Only a
                        // name the profile lacks goes to the end.
                        list[j] = QJsonArray{pairs[i], pairs[i + 1]};
                        found = true;
                    }
                }
                if (!found)
                    list.append(QJsonArray{pairs[i], pairs[i + 1]});
            }
            // toArray() and toObject() return copies, so the edited list must go back into
            // profiles, and profiles back into the state, or the change would be lost.
            profiles.insert(source, list);
        }
        state.insert(QStringLiteral("profiles"), profiles);
    });
    return 0;
}

int run(Context &ctx)
{
    const QJsonObject state = loadState(ctx.root, QStringLiteral("pmset"));
    // value() gives an empty string when the argument is absent, so a bare `pmset` falls through
    // to the usage text, and a bare `pmset -g` is treated like `pmset -g live`.
    const QString first = ctx.args.value(0);
    if (first == QLatin1String("-g")) {
        const QString what = ctx.args.value(1);
        if (what.isEmpty() || what == QLatin1String("live"))
            return showCurrent(state);
        if (what == QLatin1String("custom"))
            return showCustom(state);
        if (what == QLatin1String("batt") || what == QLatin1String("ps"))
            return showBattery(state);
        err(QStringLiteral("pmset: unknown -g option '%1'\n").arg(what));
        return 1;
    }
    if (first == QLatin1String("-a") || first == QLatin1String("-b") || first == QLatin1String("-c"))
        return change(ctx, first);
    err(QStringLiteral("Usage: pmset <options>\n"));
    return 1;
}

// Builds an array of two-element arrays rather than an object, because an object would sort the
// names and lose the order in which they are listed.
QJsonArray pairs(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QJsonArray arr;
    for (const auto &[k, v] : list)
        arr.append(QJsonArray{QString::fromLatin1(k), QString::fromLatin1(v)});
    return arr;
}

// An Apple-silicon laptop: "lessbright" only on battery.
void siliconLaptop(QJsonObject &profiles)
{
    // Besides "lessbright", the battery profile differs from the AC one in three values: powernap
    // 0 instead of 1, displaysleep 2 instead of 10, and womp 0 instead of 1.
    profiles.insert(kBattery, pairs({{"standby", "1"}, {"Sleep On Power Button", "1"},
                                     {"hibernatefile", "/var/vm/sleepimage"}, {"powernap", "0"},
                                     {"networkoversleep", "0"}, {"disksleep", "10"}, {"sleep", "1"},
                                     {"hibernatemode", "3"}, {"ttyskeepawake", "1"}, {"displaysleep", "2"},
                                     {"tcpkeepalive", "1"}, {"lowpowermode", "0"}, {"womp", "0"},
                                     {"lessbright", "1"}}));
    profiles.insert(kAC, pairs({{"standby", "1"}, {"Sleep On Power Button", "1"},
                                {"hibernatefile", "/var/vm/sleepimage"}, {"powernap", "1"},
                                {"networkoversleep", "0"}, {"disksleep", "10"}, {"sleep", "1"},
                                {"hibernatemode", "3"}, {"ttyskeepawake", "1"}, {"displaysleep", "10"},
                                {"tcpkeepalive", "1"}, {"lowpowermode", "0"}, {"womp", "1"}}));
}

// An Intel laptop with two graphics processors: standby thresholds, "gpuswitch"
// (2 switches automatically), and on battery "lessbright".
void intelLaptop(QJsonObject &profiles)
{
    profiles.insert(kBattery, pairs({{"standby", "1"}, {"Sleep On Power Button", "1"}, {"womp", "0"},
                                     {"halfdim", "1"}, {"hibernatefile", "/var/vm/sleepimage"},
                                     {"proximitywake", "0"}, {"lessbright", "1"}, {"powernap", "0"},
                                     {"gpuswitch", "2"}, {"networkoversleep", "0"}, {"disksleep", "10"},
                                     {"standbydelayhigh", "86400"}, {"sleep", "1"}, {"autopoweroffdelay", "259200"},
                                     {"hibernatemode", "3"}, {"autopoweroff", "1"}, {"ttyskeepawake", "1"},
                                     {"displaysleep", "2"}, {"highstandbythreshold", "50"},
                                     {"standbydelaylow", "10800"}, {"tcpkeepalive", "1"}, {"lowpowermode", "0"},
                                     {"lidwake", "1"}}));
    // "autorestart" and "acwake" exist only in this AC profile. Setting either with -b or -a would
    // therefore append it to the end of the battery list.
    profiles.insert(kAC, pairs({{"standby", "1"}, {"Sleep On Power Button", "1"}, {"womp", "1"},
                                {"halfdim", "1"}, {"hibernatefile", "/var/vm/sleepimage"}, {"proximitywake", "1"},
                                {"autorestart", "0"}, {"powernap", "1"}, {"gpuswitch", "2"},
                                {"networkoversleep", "0"}, {"disksleep", "10"}, {"standbydelayhigh", "86400"},
                                {"sleep", "1"}, {"autopoweroffdelay", "259200"}, {"hibernatemode", "3"},
                                {"autopoweroff", "1"}, {"ttyskeepawake", "1"}, {"displaysleep", "10"},
                                {"highstandbythreshold", "50"}, {"acwake", "0"}, {"standbydelaylow", "10800"},
                                {"lidwake", "1"}, {"tcpkeepalive", "1"}, {"lowpowermode", "0"}}));
}

// Creates an AC profile only, which is why -b has no effect on a desktop. The silicon flag turns
// standby off and leaves out the three settings appended below.
void desktop(QJsonObject &profiles, bool silicon)
{
    QJsonArray ac = pairs({{"Sleep On Power Button", "1"}, {"womp", "1"}, {"standby", silicon ? "0" : "1"},
                           {"ttyskeepawake", "1"}, {"hibernatemode", "0"}, {"powernap", "1"},
                           {"hibernatefile", "/var/vm/sleepimage"}, {"displaysleep", "10"},
                           {"networkoversleep", "0"}, {"sleep", "0"}, {"tcpkeepalive", "1"}, {"disksleep", "10"}});
    if (!silicon) {
        ac.append(QJsonArray{"autorestart", "0"});
        ac.append(QJsonArray{"autopoweroff", "1"});
        ac.append(QJsonArray{"autopoweroffdelay", "259200"});
    }
    profiles.insert(kAC, ac);
}

// Laptops sit on their charger, as a gaming laptop mostly does: `pmset -g` then
// shows the AC settings, and the battery-only ones only in `pmset -g custom`.
void layout(const InitContext &ctx)
{
    // A machine description lacking these keys reads as false for both, which yields the Intel
    // desktop.
    const bool laptop = ctx.machine.value(QStringLiteral("laptop")).toBool();
    const bool silicon = ctx.machine.value(QStringLiteral("appleSilicon")).toBool();
    QJsonObject profiles;
    if (laptop && silicon)
        siliconLaptop(profiles);
    else if (laptop)
        intelLaptop(profiles);
    else
        desktop(profiles, silicon);
    QJsonObject state{{QStringLiteral("source"), kAC},
                      {QStringLiteral("profiles"), profiles},
                      {QStringLiteral("systemWide"), QJsonObject{}},
                      {QStringLiteral("assertions"), QJsonObject{{"sleep", QJsonArray{"powerd", "sharingd"}}}}};
    // The SmartBattery tool also reads this object for charge level and state, so its keys and
    // status words are shared between the two.
    if (laptop)
        state.insert(QStringLiteral("battery"), QJsonObject{{"id", 21823587},
                                                           {"percent", 100},
                                                           {"state", "charged"},
                                                           {"remaining", "0:00 remaining"}});
    saveState(ctx.root, QStringLiteral("pmset"), state);
}

} // namespace

MACSIM_TOOL(QStringLiteral("pmset"), {QStringLiteral("/usr/bin/pmset")}, run, layout);
