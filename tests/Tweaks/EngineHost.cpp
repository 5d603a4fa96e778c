// Runs one batch of the tweak engine in a process of its own, for tests that kill
// it midway: engine_host apply <id>... applies the tweaks of $ZORVEK_CATALOG as one
// batch on a serial queue, as the window does, and exits 0 when they all applied.
#include "System/SerialQueue.h"
#include "Tweaks/TweakEngine.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) != QLatin1String("apply"))
        return 64;
    TweakEngine engine;
    QList<TweakPtr> batch;
    for (const QString &id : args.mid(1))
        if (const TweakPtr t = engine.find(id))
            batch << t;
    bool ok = false;
    {
        SerialQueue queue(QStringLiteral("zorvek.engine"));
        queue.async([&] { ok = engine.apply(batch).isEmpty(); });
        queue.wait();
    }
    return ok ? 0 : 1;
}
