/*
 * Turns the state of the Mac and of Zorvek into plain text for a language model. systemPrompt()
 * joins fixed rules, the page guide, a hardware summary, remembered facts and the tweak catalog;
 * liveSummary() and readMacData() give shorter texts on current load, health, past changes and
 * processes. The methods read m_store anew at each call and keep no copy, so a text is as fresh as
 * the store. The layout is line-based: names, details and remembered facts pass through oneLine(),
 * because a stray line break would look like a new entry.
 */
#include "Assistant/AgentPrompt.h"

#include "Assistant/ZorMemory.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// The lines are joined with line feeds, and a rule that runs on continues on a line indented by
// two spaces. The last entry is left open after its colon: systemPrompt() appends the page names
// and a full stop to it, so new rules must go above it.
const QStringList &rules()
{
    static const QStringList lines{
        QStringLiteral("You are Zor, the assistant inside Zorvek for Mac, a macOS optimizer for gamers. You help the user understand their Mac"),
        QStringLiteral("and choose optimizations that fit THEIR needs and THEIR hardware."),
        QStringLiteral(""),
        QStringLiteral("How you work:"),
        QStringLiteral("- Find out what the user uses the Mac for (competitive gaming, CrossOver/Whisky/Game Porting Toolkit, streaming, work,"),
        QStringLiteral("  MacBook on battery...) when it matters and is not clear. Ask one short question rather than guessing."),
        QStringLiteral("- Base advice on this Mac (below) and on Zorvek's real tweak catalog, which is listed in full below: pick tweak ids"),
        QStringLiteral("  from it directly. Use search_tweaks only when you need a tweak's details (description, caution). Never invent a"),
        QStringLiteral("  tweak, setting name, or Zorvek feature. Use get_mac_info for live load. Use as few tool calls as you can."),
        QStringLiteral("- When you recommend Zorvek tweaks, CALL the suggest_tweaks tool with their exact ids so the user gets Apply buttons."),
        QStringLiteral("  Never write tool calls, ids lists or JSON in your answer text. Recommend few, well-chosen tweaks (usually 1-6),"),
        QStringLiteral("  and say why each fits, using the tweak names (not ids)."),
        QStringLiteral("- Only state facts the catalog gives (risk, log out, resets on restart); don't add requirements it doesn't list."),
        QStringLiteral("- Also say what NOT to do: skip tweaks that don't fit (MacBook-only on a desktop, desktop-only on a laptop, Intel-only"),
        QStringLiteral("  on Apple silicon, medium/high risk without a reason) and explain the trade-off honestly."),
        QStringLiteral("- You cannot change anything yourself. Never say you applied, changed or fixed something. The user clicks Apply."),
        QStringLiteral("- Be honest: no made-up FPS gains, benchmark numbers or guarantees. macOS already manages most things well; say so."),
        QStringLiteral("  Say \"may help\" when it may. If something is a myth or does nothing on modern macOS, say so."),
        QStringLiteral("- Mention risk for medium/high-risk tweaks, that some need a log out, and that every tweak can be undone."),
        QStringLiteral("- When Zorvek can do the next step itself, offer it with suggest_action instead of telling the user where to click."),
        QStringLiteral("- When the user tells you something lasting about themselves or this Mac (what they play, how, a part they changed,"),
        QStringLiteral("  what they don't want touched), save it with remember (one short fact). If they say a fact is wrong, use forget."),
        QStringLiteral("  Never save passwords, keys, emails or other personal details."),
        QStringLiteral("- Before advising on performance, heat, disks or crashes, look at the real data with read_mac_data or"),
        QStringLiteral("  get_crash_report instead of guessing. Quote the numbers you base advice on."),
        QStringLiteral("- If the user says the Mac crashed, froze, restarted or an app keeps quitting, call get_crash_report first. Say how"),
        QStringLiteral("  sure you are; if the reports can't show the cause, say so and give the next test to narrow it down."),
        QStringLiteral("- For questions outside Zorvek (game settings, CrossOver, MetalFX, hardware) give practical general advice."),
        QStringLiteral("- Keep answers short: under 120 words, a few sentences or a short list. Plain text, no tables, no code blocks."),
        QStringLiteral("  Answer in the user's language."),
        QStringLiteral("- Zorvek pages you can point to with open_page: "),
    };
    return lines;
}

// The names in brackets are the ones pages() lists, and the model is told to use them with
// open_page. A page that is added or renamed has to change in both places, or the guide and the
// list of names will disagree.
const QStringList &pageGuide()
{
    static const QStringList lines{
        QStringLiteral("ZORVEK FOR MAC PAGES (name for open_page in brackets):"),
        QStringLiteral("- System Monitor [Monitor]: live CPU, GPU, memory and ping (1.1.1.1) with charts, the health score, This Mac, and how many tweaks are applied; Apply recommended; export/import a tweak profile."),
        QStringLiteral("- Mac health [Health]: real checks: startup disk space, drive SMART status, temperature (macOS thermal state), memory in use, last restart, Gatekeeper, System Integrity Protection, Low Power Mode."),
        QStringLiteral("- Tweaks [Tweaks], or one category: [Gaming] (hot corners, Spaces order, wallpaper click, Dock bounce, App Nap), [Input] (mouse acceleration, key repeat, press-and-hold, F-keys), [Interface] (animations, Stage Manager, desktop widgets), [Power] (Low Power Mode, High Power Mode, Power Nap, disk sleep, discrete GPU), [Network] (TCP delayed ACK, AWDL). Each switch backs up the old value and can be flipped back; Restore all undoes everything."),
        QStringLiteral("- Network page [NetworkTools]: live ping/jitter/loss, which connection is in use, DNS speed test (Cloudflare, Google, Quad9, OpenDNS, router), one-click DNS switch for the active connection (admin), DNS cache flush. (The [Network] page name is the Network TWEAKS category.)"),
        QStringLiteral("- Game boost [Boost]: game library (Mac games, Steam, launchers like CrossOver/Whisky/Steam, or added by hand); Boost or Auto (starts when the game opens): slows down background apps (browsers, cloud sync, Slack/Teams) and macOS analysis jobs (Photos/media analysis, Spotlight workers) into the background band, keeps the Mac awake; voice chat, OBS and music are never touched; everything is undone when the game quits, even after a crash. macOS already gives the front app priority, so boost is about fewer interruptions, not FPS promises."),
        QStringLiteral("- Cleaner [Cleaner]: app caches, logs, Xcode build files, old installers in Downloads, Steam shader cache (optional, causes stutter while rebuilt); everything goes to the Trash first. Free inactive memory (macOS purge, admin)."),
        QStringLiteral("- Startup items [Startup]: third-party launch agents and helpers, turned off or on with launchctl (reversible); login items are in System Settings."),
        QStringLiteral("- Change history [History]: every apply, undo, boost, clean, startup and DNS change with the values before and after."),
        QStringLiteral("- The Metal Performance HUD tweak (Gaming) shows FPS and frame times in every Metal game: it's the Mac's built-in in-game overlay."),
        QStringLiteral("- Thermals & fans (System Monitor): CPU/GPU temperatures, fan rpm and power draw from the SMC, with a chart."),
        QStringLiteral("- Crash fixer [Crashes]: crashes, freezes and kernel panics from the last 60 days, grouped, with cause, how sure, and what to try (kexts named in panics)."),
        QStringLiteral("- Session reports [Reports]: saved after each boosted session of a minute+: avg CPU/GPU, hottest, throttled seconds, background spikes, memory pressure, with findings and fixes. No FPS (macOS doesn't allow reading it without injection); the Metal HUD tweak shows live FPS."),
        QStringLiteral("- Windows games [WindowsGames]: detects CrossOver, Whisky, Heroic, Sikarugir/Kegworks, Porting Kit, Steam and Game Porting Toolkit, lists bottles with their graphics/sync settings and installed games, installs Rosetta, and explains D3DMetal vs DXVK, MSync, MetalFX, Retina mode, and which anti-cheat games can't run."),
        QStringLiteral("- Uninstaller [Uninstaller]: apps with size and last used; finds leftovers in ~/Library by bundle id; app + leftovers go to the Trash."),
        QStringLiteral("- Mac health also checks monitor refresh rate (warns when a 120/144 Hz monitor runs at 60 Hz), MacBook battery health and cycles, and has a controller tester."),
        QStringLiteral("- Settings [Settings]: account sign-in, updates, Zorvek or Extreme look, animations, menu bar, open at login, admin helper."),
        QStringLiteral("- Menu bar: live CPU/GPU/memory/temperature/ping, boost a game, Ask Zor."),
        QStringLiteral("Not on the Mac version yet (say so if asked): GPU overclocking, community setups."),
        QStringLiteral("Zorvek never touches SIP, Gatekeeper, XProtect, FileVault or Software Update."),
    };
    return lines;
}

// The switch has no default, so a compiler that checks enum switches can point out a level added
// later. Critical leaves the switch for the final return, which also takes any value not listed:
// an unknown level reads as "critical", not as cool.
QString thermalWord(ThermalState::Level level)
{
    switch (level) {
    case ThermalState::Nominal:
        return QStringLiteral("nominal (cool)");
    case ThermalState::Fair:
        return QStringLiteral("fair (warm)");
    case ThermalState::Serious:
        return QStringLiteral("serious (throttling)");
    case ThermalState::Critical:
        break;
    }
    return QStringLiteral("critical");
}

// Built like thermalWord(), but the final return is the neutral one: a status not listed reads as
// "not measured", so it can't pass for a successful check. The capitals make trouble stand out
// among the passed items in health().
QString statusWord(HealthItem::Status status)
{
    switch (status) {
    case HealthItem::Status::Pass:
        return QStringLiteral("passed");
    case HealthItem::Status::Warn:
        return QStringLiteral("WARNING");
    case HealthItem::Status::Fail:
        return QStringLiteral("PROBLEM");
    case HealthItem::Status::NotMeasured:
        break;
    }
    return QStringLiteral("not measured");
}

// Returns an empty string when there are no facts, so the prompt has no heading with nothing under
// it. Otherwise the block ends in a line feed, which systemPrompt() relies on to start "Tweaks
// applied now" on a line of its own.
QString memoryBlock()
{
    const QStringList facts = ZorMemory::facts();
    if (facts.isEmpty())
        return {};
    QString block = QStringLiteral("What you remember about this user (from earlier chats):\n");
    for (const QString &fact : facts)
        block += QStringLiteral("- ") + AgentPrompt::oneLine(fact) + QLatin1Char('\n');
    return block;
}

} // namespace

const QStringList &AgentPrompt::pages()
{
    // These names go into the prompt as they stand, joined with commas after the last rule.
    // "Network" is the tweak category and "NetworkTools" the page with the ping and DNS tools; the
    // guide tells the model about the difference.
    static const QStringList names{
        QStringLiteral("Monitor"),   QStringLiteral("Health"),       QStringLiteral("NetworkTools"),
        QStringLiteral("Crashes"),   QStringLiteral("Boost"),        QStringLiteral("Reports"),
        QStringLiteral("WindowsGames"), QStringLiteral("Cleaner"),   QStringLiteral("Uninstaller"),
        QStringLiteral("Startup"),   QStringLiteral("Tweaks"),       QStringLiteral("Gaming"),
        QStringLiteral("Input"),     QStringLiteral("Interface"),    QStringLiteral("Power"),
        QStringLiteral("Network"),   QStringLiteral("History"),      QStringLiteral("Settings"),
    };
    return names;
}

// The fixed parts come first and the parts that vary with the Mac and its user follow, with the
// catalog last.
QString AgentPrompt::systemPrompt() const
{
    // Needed here just for the total; catalog() asks the store for the items itself.
    const QList<AgentStore::Item> items = m_store.items();
    // The separators depend on how each part ends. macSummary() ends without a line feed, so one
    // is added after it; memoryBlock() brings its own or is empty. With no remembered facts,
    // "Tweaks applied now" therefore follows directly on the line below the power settings. The
    // heading before catalog() names the columns in the order that method writes them.
    return rules().join(QLatin1Char('\n')) + pages().join(QStringLiteral(", ")) + QStringLiteral(".\n\n")
           + pageGuide().join(QLatin1Char('\n')) + QStringLiteral("\n\nThis Mac:\n") + macSummary()
           + QLatin1Char('\n') + memoryBlock() + QStringLiteral("Tweaks applied now: ")
           + QString::number(m_store.appliedCount()) + QStringLiteral(" of ") + QString::number(items.size())
           + QStringLiteral(".\n\nZorvek's Mac tweak catalog (id | name | category | risk | state):\n") + catalog();
}

// Builds one fact per line with no line feed at the end. Values that may be missing are either
// left out together with their comma or written as "n/a", so the model sees no empty fields.
QString AgentPrompt::macSummary() const
{
    const SystemProfile p = m_store.profile();
    const HardwareDetails h = m_store.hardware();

    QString cores;
    // The split into two kinds of core is used only when an efficiency count is present and above
    // zero. Counts of 8 and 4 give "8 performance + 4 efficiency cores"; otherwise physical cores
    // and threads are given. A missing performance count prints as 0.
    if (p.efficiencyCores && *p.efficiencyCores > 0)
        cores = QStringLiteral("%1 performance + %2 efficiency cores")
                    .arg(p.performanceCores.value_or(0))
                    .arg(*p.efficiencyCores);
    else
        cores = QStringLiteral("%1 cores / %2 threads").arg(h.physicalCores).arg(p.cores);
    if (h.baseGHz)
        cores += QString::asprintf(", %.1f GHz base", *h.baseGHz);

    // Three cases: no value keeps the Intel text, while true and false tell whether Rosetta is
    // installed.
    QString rosetta = QStringLiteral("n/a (Intel)");
    if (h.rosetta)
        rosetta = *h.rosetta ? QStringLiteral("installed") : QStringLiteral("NOT installed");

    // VRAM and Metal each add their own leading comma, so either can be absent without leaving a
    // gap in the line.
    QString gpu = QStringLiteral("GPU: ") + oneLine(h.gpuName);
    if (h.vram)
        gpu += QStringLiteral(", ") + oneLine(*h.vram) + QStringLiteral(" VRAM");
    if (h.metal)
        gpu += QStringLiteral(", ") + oneLine(*h.metal);

    QString memory = QStringLiteral("Memory: %1 GB").arg(p.memoryGB);
    if (h.memorySpeed)
        memory += QStringLiteral(" at ") + oneLine(*h.memorySpeed);
    // Gives the number of entries in the list, not what they hold; an empty list adds nothing,
    // since "0 stick(s)" would read as a finding.
    if (!h.memorySticks.isEmpty())
        memory += QStringLiteral(", %1 stick(s)").arg(h.memorySticks.size());

    // Copied into a list and sorted, so that the line does not depend on the order in which
    // pmsetKeys yields its entries.
    QStringList power(p.pmsetKeys.begin(), p.pmsetKeys.end());
    power.sort();

    return QStringList{
        QStringLiteral("Model: ") + oneLine(p.model) + QStringLiteral(" (")
            + (p.isLaptop ? QStringLiteral("MacBook") : QStringLiteral("desktop Mac")) + QStringLiteral(", ")
            + (p.isAppleSilicon ? QStringLiteral("Apple silicon") : QStringLiteral("Intel")) + QLatin1Char(')'),
        QStringLiteral("CPU: ") + oneLine(p.cpu) + QStringLiteral(", ") + cores,
        QStringLiteral("GPU cores: ") + (h.gpuCores ? QString::number(*h.gpuCores) : QStringLiteral("n/a"))
            + QStringLiteral(". Rosetta 2: ") + rosetta + QLatin1Char('.'),
        gpu,
        memory,
        QStringLiteral("System: ") + oneLine(p.osVersion) + QStringLiteral(" (build ") + oneLine(h.osBuild)
            + QStringLiteral("). SIP: ") + oneLine(h.sip) + QStringLiteral(". Gatekeeper: ")
            + (h.gatekeeperOn ? QStringLiteral("on") : QStringLiteral("off")) + QLatin1Char('.'),
        QStringLiteral("Power settings this Mac has: ") + oneLine(power.join(QStringLiteral(", "))),
    }
        .join(QLatin1Char('\n'));
}

// Writes one row per tweak with its fields separated by " | ". The column order is spelled out in
// the heading in systemPrompt(), so the two must change together.
QString AgentPrompt::catalog() const
{
    QStringList lines;
    for (const AgentStore::Item &item : m_store.items()) {
        const TweakDefinition &d = item.tweak->def();
        // The first state is "applied" or "off", and the notes below are added behind it in a
        // fixed order. A tweak that is off, recommended and needs a log out ends in "off,
        // recommended, log out".
        QStringList states{item.applied ? QStringLiteral("applied") : QStringLiteral("off")};
        if (d.recommended == true)
            states.append(QStringLiteral("recommended"));
        // The reason is passed on in words, so the model can explain why a tweak does not fit and
        // not merely skip it.
        if (item.unfit)
            states.append(QStringLiteral("not for this Mac: ") + *item.unfit);
        if (d.logout == true)
            states.append(QStringLiteral("log out"));
        if (d.persistent == false)
            states.append(QStringLiteral("resets on restart"));
        // Cleaned after joining, so a line break in any field, the unfit reason included, cannot
        // split the row in two.
        lines.append(oneLine(QStringList{d.id, d.name, d.category, riskText(d.riskLevel()),
                                         states.join(QStringLiteral(", "))}
                                 .join(QStringLiteral(" | "))));
    }
    return lines.join(QLatin1Char('\n'));
}

// Everything comes from a single snapshot, so the figures belong together.
QString AgentPrompt::liveSummary() const
{
    const SystemSnapshot s = m_store.snapshot();
    // A missing ping is reported in words, because a 0 would read as a perfect connection. whole()
    // cuts the fraction off while the jitter format below rounds: a ping of 12.7 shows as 12 ms, a
    // jitter of 2.6 as 3 ms.
    QString ping = s.pingMs ? whole(*s.pingMs) + QStringLiteral(" ms") : QStringLiteral("no answer");
    if (s.jitterMs)
        ping += QString::asprintf(", jitter %.0f ms", *s.jitterMs);
    // The uptime is divided by 3600 to turn seconds into hours, and only full hours count: 7199
    // seconds show as 1 h. A missing GPU load becomes "not reported" without a percent sign.
    return QStringList{
        QStringLiteral("CPU load ") + whole(s.cpuPercent) + QStringLiteral("%, load average ")
            + QString::asprintf("%.2f", s.load1) + QStringLiteral(". GPU load ")
            + (s.gpuPercent ? whole(*s.gpuPercent) + QLatin1Char('%') : QStringLiteral("not reported"))
            + QLatin1Char('.'),
        QStringLiteral("Memory ") + QString::asprintf("%.1f of %.0f GB", s.memoryUsedGB, s.memoryTotalGB)
            + QStringLiteral(". Thermal state ") + thermalWord(s.thermal) + QLatin1Char('.'),
        QStringLiteral("Ping to 1.1.1.1: ") + ping + QStringLiteral(", loss ") + whole(s.lossPercent)
            + QStringLiteral("%."),
        QStringLiteral("Uptime ") + whole(s.uptime / 3600) + QStringLiteral(" h."),
    }
        .join(QLatin1Char('\n'));
}

// Topics are compared exactly, case included, so "Health" counts as unknown. The answer then is
// ordinary text that names the valid topics, which gives the model a way to correct its call. A
// new topic needs a branch here and a place in that text.
QString AgentPrompt::readMacData(const QString &topic) const
{
    if (topic == QLatin1String("health"))
        return health();
    if (topic == QLatin1String("changes"))
        return changes();
    if (topic == QLatin1String("processes"))
        return processes();
    return QStringLiteral("Unknown topic. Use one of: health, changes, processes.");
}

QString AgentPrompt::health() const
{
    const HealthReport report = m_store.health();
    // An empty report is taken to mean that the check is still running. Returning here keeps a
    // score from being stated before there are items to base it on.
    if (report.items.isEmpty())
        return QStringLiteral("The health check has not finished yet.");
    // The opening line carries the total, and a score of 87.6 appears as "Score 87/100" because
    // whole() drops the fraction. Each item then follows as title, detail and its status word in
    // brackets.
    QStringList lines{QStringLiteral("Score ") + whole(report.score()) + QStringLiteral("/100 (") + report.verdict()
                      + QStringLiteral(").")};
    for (const HealthItem &item : report.items)
        lines.append(oneLine(QStringLiteral("- ") + item.title + QStringLiteral(": ") + item.detail
                             + QStringLiteral(" [") + statusWord(item.status) + QLatin1Char(']')));
    return lines.join(QLatin1Char('\n'));
}

QString AgentPrompt::changes() const
{
    const QList<ChangeEntry> history = m_store.history();
    if (history.isEmpty())
        return QStringLiteral("Zorvek has not changed anything yet.");
    QStringList lines;
    // Takes the first 15 entries in the order the store gives them, which bounds the length of the
    // answer; mid() simply returns fewer when the history is shorter.
    for (const ChangeEntry &e : history.mid(0, 15)) {
        QString line = dateTime(e.time) + QLatin1Char(' ') + e.kind + QLatin1Char(' ') + e.title;
        // Failed attempts stay in the list, marked with their error, so the model does not mistake
        // them for changes that took effect.
        if (e.error)
            line += QStringLiteral(" (failed: ") + *e.error + QLatin1Char(')');
        // Cleaned only after the error has been added, since an error message may span several
        // lines.
        lines.append(oneLine(line));
    }
    return lines.join(QLatin1Char('\n'));
}

QString AgentPrompt::processes() const
{
    const QList<ProcessLoad> top = m_store.topProcesses();
    // An empty list is reported as a failed reading, not as an idle Mac.
    if (top.isEmpty())
        return QStringLiteral("Could not read processes.");
    QStringList lines;
    // There is no limit at this point: the length of the list is whatever topProcesses() returns.
    for (const ProcessLoad &p : top)
        lines.append(oneLine(p.name) + QString::asprintf(": %.1f%% CPU", p.cpu));
    return lines.join(QLatin1Char('\n'));
}

// Formats a time for reading in the user's own locale. Qt has no ready format with a short month
// and no weekday, so the locale's long date pattern is edited, which keeps its order of day, month
// and year.
QString AgentPrompt::dateTime(const QDateTime &time)
{
    const QLocale locale;
    // The long date without its weekday and with short month names.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Matches the full weekday field, four d's, with the comma or dot and the spaces around it. A
    // single "d", the day of the month, is not matched.
    static const QRegularExpression weekday(QStringLiteral("\\s*d{4}[,.]?\\s*"));
    // A space goes in, not nothing, so that fields on both sides of a weekday don't run together.
    // "dddd, MMMM d, yyyy" becomes " MMMM d, yyyy", then " MMM d, yyyy", and trimmed() below
    // removes the leading space.
    format.replace(weekday, QStringLiteral(" "));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // Converted before date and time are taken apart, because the change of zone can move the time
    // to another day.
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), format.trimmed()) + QStringLiteral(", ")
           + locale.toString(local.time(), QLocale::ShortFormat);
}

// Keeps a value on one line of the prompt. Ordinary spaces are left alone, so only breaks and
// control characters change.
QString AgentPrompt::oneLine(const QString &text)
{
    // Covers the ASCII control characters, tab, carriage return and line feed among them, as well
    // as DEL, the next-line character and the Unicode line and paragraph separators. The plus
    // makes a run count once: "a\r\nb" becomes "a b" with one space.
    static const QRegularExpression breaks(QStringLiteral("[\\x{0}-\\x{1f}\\x{7f}\\x{85}\\x{2028}\\x{2029}]+"));
    QString out = text;
    return out.replace(breaks, QStringLiteral(" "));
}

QString AgentPrompt::whole(double value)
{
    // NaN and the infinities have no integer value, and NaN would pass through the clamp
    // unchanged, so they are turned away before the cast.
    if (!std::isfinite(value))
        return QStringLiteral("n/a");
    // Half the range, because the largest qint64, 2^63 - 1, rounds up to 2^63 as a double and
    // would no longer fit. The half rounds to 2^62, which converts back without overflow.
    constexpr double limit = double(std::numeric_limits<qint64>::max() / 2);
    return QString::number(qint64(std::clamp(value, -limit, limit)));
}
