/*
 * Turns a group of crash reports into fixed advice: a cause, something to try and a degree of
 * confidence. of() settles the case in a set order: kernel panics, then processes of macOS, then
 * hangs and resource reports, and last crashes, for which the exception text is searched for known
 * markers. The number of reports affects the answer only for panics and macOS processes. The
 * tables are constant and nothing is kept between calls.
 */
#include "Monitor/CrashExplanation.h"

#include <QStringList>

namespace {

using Kind = CrashReport::Kind;

// Matched exactly, case included. The entries that matter most are those the daemon rule in
// isMacOSProcess() would miss, such as Dock or kernel_task.
const QStringList kMacOSProcesses = {
    QStringLiteral("WindowServer"),   QStringLiteral("kernel_task"),   QStringLiteral("launchd"),
    QStringLiteral("loginwindow"),    QStringLiteral("Dock"),          QStringLiteral("Finder"),
    QStringLiteral("SystemUIServer"), QStringLiteral("ControlCenter"), QStringLiteral("coreaudiod"),
    QStringLiteral("mds_stores"),     QStringLiteral("spindump"),
};

// A crash explained by what its exception names; the first row that matches wins.
// A kill by macOS comes before the abort row: such reports carry EXC_CRASH too
// ("EXC_CRASH / SIGKILL (Code Signature Invalid)").
struct CrashRow
{
    const char *markers[3]; // unused places are null
    const char *cause;      // "%1" is the application
    const char *tryThis;
    const char *confidence;
};

// A single marker found anywhere in the exception text is enough to choose its row.
const CrashRow kCrashRows[] = {
    {{"EXC_BAD_ACCESS", "SIGSEGV", "SIGBUS"},
     "%1 read memory it shouldn't (a bug in the app or a plugin it loads).",
     "Update the app and its plugins. If it started after a change, undo that change. Reinstalling fixes "
     "damaged installs.",
     "Likely"},
    {{"SIGKILL", "CODESIGNING"},
     "macOS closed %1: its code signature didn't check out, or it ran out of memory.",
     "Reinstall the app from its official source. If memory is low, close other apps.",
     "Unsure"},
    {{"SIGABRT", "EXC_CRASH"},
     "%1 stopped itself on purpose after hitting an error it couldn't handle (often a missing file or bad "
     "setting).",
     "Update or reinstall it; reset its settings (Uninstaller can find its preference files).",
     "Likely"},
};

// Used when no row matches, which includes an empty exception text.
const CrashRow kAnyCrash{
    {}, "%1 crashed.", "Update or reinstall it. If it keeps happening, Ask Zor with the details.", "Unsure"};

// Fills "%1" with the application without reading anything else in its name.
QString withApp(const char *text, const QString &app)
{
    return QString::fromUtf8(text).replace(QLatin1String("%1"), app);
}

CrashExplanation panic(int count, const QString &detail)
{
    QString cause = QStringLiteral(
        "The whole Mac restarted because the system kernel hit an error. Common causes: a driver or kernel "
        "extension (kext), faulty RAM or storage, overheating, or on a Hackintosh the bootloader setup.");
    // The detail is joined on rather than filled in with arg(), so percent signs in it stay as
    // they are.
    if (!detail.isEmpty())
        cause += QStringLiteral(" The report names: ") + detail + QLatin1Char('.');
    return {cause,
            QStringLiteral("Update macOS and drivers, unplug new USB devices, run Apple Diagnostics (hold D at "
                           "startup on Intel, power button on Apple silicon). If it repeats, look at the kexts "
                           "named in the report."),
            count < 2 ? QStringLiteral("Unsure from one report")
                      : QStringLiteral("Likely, it happened %1 times").arg(count)};
}

CrashExplanation macOSProcess(Kind kind, const QString &app, int count)
{
    // The kind changes only the end of this sentence, so a hang and a crash of the same process
    // read alike.
    const QString cause =
        app + QStringLiteral(" is part of macOS, not an app you installed. macOS restarts it by itself")
        + (kind == Kind::Resource ? QStringLiteral("; it was only reported for heavy use.") : QStringLiteral("."));
    // Up to four reports the advice is to wait. The fifth turns it into updating macOS and
    // checking hardware, and raises the confidence to "Likely".
    if (count < 5)
        return {cause, QStringLiteral("Nothing to do unless it keeps happening; a restart usually clears it."),
                QStringLiteral("Unsure")};
    return {cause,
            QStringLiteral("It keeps happening (%1 times): update macOS, and check the hardware or driver it "
                           "serves (e.g. bluetoothd → Bluetooth; on a Hackintosh, its kexts). A restart often "
                           "clears it.")
                .arg(count),
            QStringLiteral("Likely")};
}

CrashExplanation crash(const QString &app, const QString &exception)
{
    const CrashRow *row = &kAnyCrash;
    for (const CrashRow &r : kCrashRows) {
        bool hit = false;
        // The null test is needed: a null marker would become an empty text, which contains()
        // finds in every string, so each row with an unused place would match.
        for (const char *marker : r.markers)
            hit = hit || (marker && exception.contains(QLatin1String(marker)));
        if (hit) {
            row = &r;
            break;
        }
    }
    // Only the cause names the application; the other two texts are shown as the table has them.
    return {withApp(row->cause, app), QString::fromUtf8(row->tryThis), QString::fromUtf8(row->confidence)};
}

} // namespace

bool CrashExplanation::isMacOSProcess(const QString &app)
{
    if (kMacOSProcesses.contains(app))
        return true;
    // The test for an empty name must come first, because front() needs at least one character. By
    // this rule bluetoothd is a daemon, while a name starting with a capital is not.
    return !app.isEmpty() && app.front().isLower() && app.endsWith(QLatin1Char('d')) && !app.contains(QLatin1Char(' '));
}

CrashExplanation CrashExplanation::of(Kind kind, const QString &app, int count, const QString &exception,
                                      const QString &detail)
{
    // Comes before the name test, so a panic is explained as one whatever application name its
    // group carries.
    if (kind == Kind::Panic)
        return panic(count, detail);
    // Comes before the kinds, so a hang of Finder gets the macOS text instead of advice to update
    // the app.
    if (isMacOSProcess(app))
        return macOSProcess(kind, app, count);
    switch (kind) {
    case Kind::Hang:
        return {app + QStringLiteral(" stopped responding and was closed (or you force-quit it)."),
                QStringLiteral("Update the app. If it's a game in CrossOver/Whisky, try another graphics backend "
                               "or Windows version for its bottle. Check Mac health for low memory or heat."),
                QStringLiteral("Likely")};
    case Kind::Resource:
        // Uses replace() instead of arg() for the reason given at withApp(): the name is put in as
        // it stands.
        return {QStringLiteral("macOS flagged %1 for using too much CPU, memory or disk writes. It was reported, "
                               "not always closed.")
                    .replace(QLatin1String("%1"), app),
                QStringLiteral("Update the app; if it's a background helper, check Startup items."),
                QStringLiteral("Certain")};
    // Every kind without a case of its own is explained as a crash.
    default:
        return crash(app, exception);
    }
}
