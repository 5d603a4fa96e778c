// The simulated Mac's sensors: its SMC key table (var/macsim/smc.json: each key's
// type and raw bytes, re-read by the program whenever the file changes) and its
// thermal state (var/macsim/thermal.json: "nominal", "fair", "serious" or "critical").
#include "MacSim.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

using namespace MacSim;

namespace {

struct Entry
{
    const char *key;
    const char *type;
    double value;
};

QByteArray encode(const QByteArray &type, double v)
{
    QByteArray b(2, '\0');
    if (type == "sp78" || type == "sp96") {
        qToBigEndian(qint16(std::lround(v * (type == "sp78" ? 256 : 64))), b.data());
    } else if (type == "fpe2") {
        qToBigEndian(quint16(std::lround(v * 4)), b.data());
    } else if (type == "flt ") {
        const float f = float(v);
        b.resize(4);
        std::memcpy(b.data(), &f, 4); // the SMC keeps floats little-endian
    } else if (type == "ui8 ") {
        b = QByteArray(1, char(quint8(v)));
    }
    return b;
}

// An M3 Pro laptop: two fans, Apple-silicon keys (floats); one disconnected probe reads 0.
const Entry kLaptop[] = {
    {"Tp01", "flt ", 52.4}, {"Tp05", "flt ", 55.1}, {"Tp09", "flt ", 53.7}, {"Tp0D", "flt ", 57.9},
    {"Tp0H", "flt ", 54.2}, {"Tp0L", "flt ", 0.0},  {"Te05", "flt ", 44.8}, {"Te0L", "flt ", 45.6},
    {"Tg0f", "flt ", 47.9}, {"Tg0j", "flt ", 49.2}, {"TB0T", "sp78", 31.2}, {"TW0P", "flt ", 39.5},
    {"FNum", "ui8 ", 2},    {"F0Ac", "flt ", 1846}, {"F0Mn", "flt ", 1200}, {"F0Mx", "flt ", 5779},
    {"F1Ac", "flt ", 1912}, {"F1Mn", "flt ", 1200}, {"F1Mx", "flt ", 6241}, {"PSTR", "flt ", 14.8},
    {"PDTR", "flt ", 13.1},
};

// An M2 Max desktop with two fans.
const Entry kSiliconDesktop[] = {
    {"Tp01", "flt ", 43.9}, {"Tp05", "flt ", 45.0}, {"Tp09", "flt ", 44.1}, {"Tp0T", "flt ", 46.3},
    {"Te05", "flt ", 39.8}, {"Tg0f", "flt ", 41.2}, {"Tg0j", "flt ", 42.5}, {"FNum", "ui8 ", 2},
    {"F0Ac", "flt ", 1130}, {"F0Mx", "flt ", 3400}, {"F1Ac", "flt ", 1140}, {"F1Mx", "flt ", 3400},
    {"PSTR", "flt ", 38.6},
};

// An Intel iMac: fixed-point keys, one fan.
const Entry kIntelDesktop[] = {
    {"TC0P", "sp78", 58.5}, {"TC0D", "sp78", 61.25}, {"TCXC", "sp78", 62.0}, {"TC1C", "sp78", 57.0},
    {"TC2C", "sp78", 59.5}, {"TC3C", "sp78", 58.0},  {"TC4C", "sp78", 60.5}, {"TG0D", "sp78", 54.0},
    {"TG0P", "sp78", 52.5}, {"FNum", "ui8 ", 1},     {"F0Ac", "fpe2", 1200}, {"F0Mn", "fpe2", 1200},
    {"F0Mx", "fpe2", 2700}, {"PSTR", "sp96", 95.5},
};

// An Intel MacBook Pro: fixed-point keys, two fans, the discrete GPU's die and the battery.
const Entry kIntelLaptop[] = {
    {"TC0P", "sp78", 66.0}, {"TC0D", "sp78", 71.5}, {"TCXC", "sp78", 72.0}, {"TC1C", "sp78", 69.0},
    {"TC2C", "sp78", 70.5}, {"TC3C", "sp78", 68.5}, {"TC4C", "sp78", 71.0}, {"TG0D", "sp78", 61.0},
    {"TG0P", "sp78", 58.5}, {"TB0T", "sp78", 33.2}, {"FNum", "ui8 ", 2},    {"F0Ac", "fpe2", 2150},
    {"F0Mn", "fpe2", 1200}, {"F0Mx", "fpe2", 5400}, {"F1Ac", "fpe2", 2010}, {"F1Mn", "fpe2", 1200},
    {"F1Mx", "fpe2", 5800}, {"PSTR", "sp96", 47.5},
};

template <size_t N>
QJsonObject table(const Entry (&entries)[N])
{
    QJsonObject keys;
    for (const Entry &e : entries)
        keys.insert(QLatin1String(e.key),
                    QJsonObject{{"type", QLatin1String(e.type)},
                                {"bytes", QString::fromLatin1(encode(e.type, e.value).toHex())}});
    return keys;
}

void layout(const InitContext &ctx)
{
    QJsonObject keys;
    const bool laptop = ctx.machine.value(QStringLiteral("laptop")).toBool();
    if (!ctx.machine.value(QStringLiteral("appleSilicon")).toBool())
        keys = laptop ? table(kIntelLaptop) : table(kIntelDesktop);
    else if (laptop)
        keys = table(kLaptop);
    else
        keys = table(kSiliconDesktop);
    saveState(ctx.root, QStringLiteral("smc"), QJsonObject{{"keys", keys}});
    saveState(ctx.root, QStringLiteral("thermal"), QJsonObject{{"state", "nominal"}});
}

} // namespace

MACSIM_LAYOUT(layout);
