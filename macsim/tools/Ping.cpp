// ping: the replies of the simulated Mac's hosts (var/macsim/ping.json), laid out
// here. The tool itself runs in the macsim entry program (entry/Ping.cpp).
#include "MacSim.h"

using namespace MacSim;

namespace {

void layout(const InitContext &ctx)
{
    const QJsonObject hosts{
        {"1.1.1.1", QJsonObject{{"ms", 14.2}, {"spread", 2.5}, {"ttl", 58}}},
        {"1.0.0.1", QJsonObject{{"ms", 14.9}, {"spread", 2.5}, {"ttl", 58}}},
        {"8.8.8.8", QJsonObject{{"ms", 18.6}, {"spread", 3.0}, {"ttl", 116}}},
        {"8.8.4.4", QJsonObject{{"ms", 19.1}, {"spread", 3.0}, {"ttl", 116}}},
        {"9.9.9.9", QJsonObject{{"ms", 22.4}, {"spread", 4.0}, {"ttl", 57}}},
        {"127.0.0.1", QJsonObject{{"ms", 0.05}, {"spread", 0.02}, {"ttl", 64}}},
    };
    const QJsonObject names{
        {"localhost", "127.0.0.1"},
        {"one.one.one.one", "1.1.1.1"},
        {"dns.google", "8.8.8.8"},
        {"dns.quad9.net", "9.9.9.9"},
        {"apple.com", "17.253.144.10"},
    };
    saveState(ctx.root, QStringLiteral("ping"),
              QJsonObject{{"hosts", hosts}, {"names", names},
                          {"default", QJsonObject{{"ms", 31.0}, {"spread", 6.0}, {"ttl", 54}}}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("ping"), {QStringLiteral("/sbin/ping")}, {}, layout);
