// Service registrations of the simulated Mac (what ServiceManagement keeps):
// the program's registered launchd daemons, each by its property list's name with
// its state ("enabled", "requiresApproval", "notFound"; absent = not registered),
// and "approval": whether a new registration waits for the user's approval in
// Login Items ("required") or is enabled at once ("automatic"). The daemons'
// sockets live in /var/run.
#include "MacSim.h"

#include <QDir>

namespace {

void layout(const MacSim::InitContext &ctx)
{
    QDir().mkpath(ctx.root + QStringLiteral("/var/run"));
    MacSim::saveState(ctx.root, QStringLiteral("servicemanagement"),
                      QJsonObject{{"approval", "required"}, {"daemons", QJsonObject{}}});
}

} // namespace

MACSIM_LAYOUT(layout);
