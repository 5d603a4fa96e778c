/*
 * Imitates ping by computing replies from saved state. The arguments are parsed, the host is
 * resolved to an address, and a reply profile is picked; then each round draws at random whether a
 * reply arrives and how long it took. The times collected feed the closing statistics and the exit
 * code. All output is gathered and written at the end, with no pause between rounds.
 */
#include "Ping.h"

#include "JsonValues.h"
#include "StateFile.h"
#include "ToolRun.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using nlohmann::json;

namespace {

// A whole argument as a number; 0 when it is not one.
int wholeNumber(const std::string &text)
{
    char *end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: "5" gives 5, but "5x", an empty text or a value beyond int
    // gives 0.
    return end != text.c_str() && *end == '\0' && v >= INT_MIN && v <= INT_MAX ? int(v) : 0;
}

double decimalNumber(const std::string &text)
{
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", which the finite check turns into 0.
    return end != text.c_str() && *end == '\0' && std::isfinite(v) ? v : 0;
}

struct Options
{
    std::string host;
    int count = 1; // a simulated ping always stops
    double waitMs = 10000;
    bool quiet = false;
};

bool parse(const std::vector<std::string> &args, Options &o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        // The values of -i, -t and -s are consumed but not used; otherwise they would be taken for
        // the host. One of these options at the very end, with no value, falls through to the
        // usage error.
        if ((a == "-c" || a == "-W" || a == "-i" || a == "-t" || a == "-s") && hasValue) {
            const std::string v = args[++i];
            // At least 1, which also keeps the loss calculation in run from dividing by zero.
            if (a == "-c")
                o.count = std::max(1, wholeNumber(v));
            else if (a == "-W")
                o.waitMs = decimalNumber(v);
        } else if (a == "-q") {
            o.quiet = true;
        } else if (!a.empty() && a.front() == '-') {
            if (a != "-n")
                return false;
        } else {
            // With several hosts the last one wins.
            o.host = a;
        }
    }
    return !o.host.empty();
}

// Four groups of one to three digits, as a dotted address is written.
bool isIpv4(const std::string &text)
{
    int groups = 0;
    size_t i = 0;
    // Runs once more at the end of the text so that a trailing dot is caught: "1.2.3." finds no
    // digits there and fails. Values are not limited to 255.
    while (i <= text.size()) {
        size_t digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++digits;
            ++i;
        }
        if (digits < 1 || digits > 3)
            return false;
        ++groups;
        if (i == text.size())
            break;
        if (text[i] != '.')
            return false;
        ++i;
    }
    return groups == 4;
}

std::string lower(std::string text)
{
    // Takes unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string fixed(double v, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

} // namespace

namespace Ping {

int run(const ToolRun &run)
{
    Options o;
    if (!parse(run.args, o)) {
        writeErr("usage: ping [-AaDdfnoQqRrv] [-c count] [-G sweepmaxsize] [-g sweepminsize]\n"
                 "            [-h sweepincrsize] [-i wait] [-l preload] [-M mask | time] [-m ttl]\n"
                 "            [-p pattern] [-S src_addr] [-s packetsize] [-t timeout]\n"
                 "            [-W waittime] [-z tos] host\n");
        return 64;
    }
    const json state = StateFile::load(run.root, "ping");
    std::string ip = o.host;
    if (!isIpv4(o.host)) {
        // Lowercased for the lookup, so the keys in "names" must be lowercase to be found.
        ip = JsonValues::text(JsonValues::member(JsonValues::member(state, "names"), lower(o.host)));
        if (ip.empty()) {
            writeErr("ping: cannot resolve " + o.host + ": Unknown host\n");
            return 68;
        }
    }
    const json hosts = JsonValues::member(state, "hosts");
    // The host as typed comes first, then its address, then the default, so a name can behave
    // differently from its address.
    const json reply = hosts.is_object() && hosts.contains(o.host) ? JsonValues::member(hosts, o.host)
                       : hosts.is_object() && hosts.contains(ip)   ? JsonValues::member(hosts, ip)
                                                                   : JsonValues::member(state, "default");

    std::string text = "PING " + o.host + " (" + ip + "): 56 data bytes\n";
    std::vector<double> times;
    std::mt19937_64 random(std::random_device{}());
    std::uniform_real_distribution<double> percent(0, 100), unit(-1, 1);
    for (int seq = 0; seq < o.count; ++seq) {
        // The draw is at least 0 and below 100, so a loss of 0 never drops a reply and 100 always
        // does. A dropped round leaves a gap in the icmp_seq numbers.
        if (JsonValues::flag(JsonValues::member(reply, "timeout"))
            || percent(random) < JsonValues::number(JsonValues::member(reply, "loss"), 0))
            continue;
        const double spread = JsonValues::number(JsonValues::member(reply, "spread"), 0);
        // With 20 ms and a spread of 5, times fall between 15 and 25; the floor keeps a wide
        // spread from giving zero or negative times.
        const double t = std::max(0.05, JsonValues::number(JsonValues::member(reply, "ms"), 20) + unit(random) * spread);
        // A reply slower than -W counts as lost.
        if (t > o.waitMs)
            continue;
        times.push_back(t);
        if (!o.quiet)
            text += "64 bytes from " + ip + ": icmp_seq=" + std::to_string(seq)
                    + " ttl=" + std::to_string(JsonValues::integer(JsonValues::member(reply, "ttl"), 57))
                    + " time=" + fixed(t, 3) + " ms\n";
    }
    const double loss = double(o.count - int(times.size())) / o.count * 100;
    text += "\n--- " + o.host + " ping statistics ---\n";
    text += std::to_string(o.count) + " packets transmitted, " + std::to_string(times.size())
            + " packets received, " + fixed(loss, 1) + "% packet loss\n";
    // Without replies there is no minimum to dereference and no average to divide for.
    if (!times.empty()) {
        double sum = 0, squares = 0;
        for (double t : times)
            sum += t;
        const double avg = sum / double(times.size());
        // Divides by the number of replies: 10 and 20 ms average 15, the squares sum to 50, and
        // the deviation is 5.000.
        for (double t : times)
            squares += (t - avg) * (t - avg);
        text += "round-trip min/avg/max/stddev = " + fixed(*std::min_element(times.begin(), times.end()), 3) + "/"
                + fixed(avg, 3) + "/" + fixed(*std::max_element(times.begin(), times.end()), 3) + "/"
                + fixed(std::sqrt(squares / double(times.size())), 3) + " ms\n";
    }
    writeOut(text);
    // One reply is enough for success; 2 means that none arrived.
    return times.empty() ? 2 : 0;
}

} // namespace Ping
