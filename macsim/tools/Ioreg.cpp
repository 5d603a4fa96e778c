// ioreg: the I/O registry, answered per class (-c <Class>) by handlers that
// register themselves with MACSIM_IOREG_CLASS. A class nobody answers matches
// nothing: no output, status 0, as ioreg does.
#include "MacSim.h"

using namespace MacSim;

namespace MacSim {

namespace {

QList<IoregClass> &classes()
{
    static QList<IoregClass> list;
    return list;
}

} // namespace

IoregRegistration::IoregRegistration(IoregClass cls)
{
    classes().append(std::move(cls));
}

const IoregClass *findIoregClass(const QString &name)
{
    for (const IoregClass &c : classes())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace MacSim

namespace {

int run(Context &ctx)
{
    QString cls;
    QStringList flags;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == QLatin1String("-c") && i + 1 < ctx.args.size())
            cls = ctx.args[++i];
        else
            flags << ctx.args[i];
    }
    if (const IoregClass *handler = findIoregClass(cls))
        return handler->run(ctx, flags);
    return 0;
}

} // namespace

MACSIM_TOOL(QStringLiteral("ioreg"), {QStringLiteral("/usr/sbin/ioreg")}, run, nullptr);
