#include "Entry.h"

#include "AppViews.h"
#include "AskCLI.h"
#include "Console.h"
#include "DMGGuideView.h"
#include "Diagnose.h"
#include "OffscreenSession.h"
#include "Snapshot.h"
#include "StatusReport.h"
#include "ZorvekApp.h"

#include "SceneRenderer.h"

#include "Platform/SessionBus.h"
#include "Platform/SystemRoot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <optional>

namespace {

// The argument after the first occurrence of `flag`, when there is one.
std::optional<QString> valueAfter(const QStringList &args, const QString &flag)
{
    const qsizetype i = args.indexOf(flag);
    if (i < 0 || i + 1 >= args.size())
        return std::nullopt;
    return args[i + 1];
}

} // namespace

namespace Entry {

int main(int argc, char **argv)
{
    // Element 0, the program's own path, is searched like the others.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Before anything reaches D-Bus, and for every child too.
    SessionBus::settle();
    // Child processes act on the same (simulated) Mac as the program.
    SystemRoot::exportToEnvironment();

    AppViews::drawTextInGreyscale();
    SceneRenderer::choose();

    if (args.contains(QStringLiteral("--status"))) {
        StatusReport::print();
        return 0;
    }
    if (const auto id = valueAfter(args, QStringLiteral("--apply")))
        return StatusReport::change(*id, true);
    if (const auto id = valueAfter(args, QStringLiteral("--revert")))
        return StatusReport::change(*id, false);
    if (const auto path = valueAfter(args, QStringLiteral("--render-dmg-guide"))) {
        OffscreenSession session(argc, argv);
        return DMGGuideView::render(*path);
    }
    if (args.contains(QStringLiteral("--diagnose"))) {
        // The application object exists, with no window; without any display the
        // offscreen platform stands in, and the display lines are left out.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        Diagnose::run();
        return 0;
    }
    if (const auto question = valueAfter(args, QStringLiteral("--ask"))) {
        if (question->trimmed().isEmpty()) {
            Console::line(QStringLiteral("Usage: zorvek --ask <question>"));
            return 2;
        }
        QCoreApplication app(argc, argv);
        return AskCLI::run(*question);
    }
    if (const auto dir = valueAfter(args, QStringLiteral("--snapshot"))) {
        OffscreenSession session(argc, argv);
        Snapshot::run(*dir);
        return 0;
    }
    return ZorvekApp::main(argc, argv);
}

} // namespace Entry
