/*
 * Prints the GPUs in the saved gpu state as ioreg registry entries. One function decides from the
 * arguments whether the request is for accelerators; the other formats each entry, joins them and
 * writes the text in one go. Missing values fall back to defaults, so a sparse state still prints.
 */
#include "IoregAccelerator.h"

#include "JsonValues.h"
#include "StateFile.h"
#include "ToolRun.h"

#include <cmath>

using nlohmann::json;
using namespace JsonValues;

namespace {

// Cuts the fraction off rather than rounding, so 37.9 prints as 37; anything that is not a number
// prints as 0.
std::string whole(const json &v)
{
    return std::to_string(static_cast<long long>(number(v, 0)));
}

// Each accelerator's "utilization" sets its "Device Utilization %"; absent or null
// leaves that key out.
std::string entry(const json &gpu)
{
    const std::string cls = text(member(gpu, "class"));
    const json utilization = member(gpu, "utilization");
    std::string stats;
    const json list = member(gpu, "statistics");
    if (list.is_array()) {
        for (const json &pair : list) {
            // Statistics are [key, value] arrays, not an object, which keeps the order of the
            // state file. ["A", 5] and ["B", 7.5] come out as "A"=5,"B"=7.
            const std::string key = pair.is_array() && !pair.empty() ? text(pair[0]) : std::string();
            const json value = pair.is_array() && pair.size() > 1 ? pair[1] : json();
            std::string stat;
            if (key == "Device Utilization %") {
                if (utilization.is_number())
                    stat = "\"" + key + "\"=" + whole(utilization);
            } else {
                stat = "\"" + key + "\"=" + whole(value);
            }
            // Skipped before the comma is added, so an omitted statistic leaves no empty place in
            // the list.
            if (stat.empty())
                continue;
            stats += (stats.empty() ? "" : ",") + stat;
        }
    }
    std::string out = "+-o " + cls + "  <class " + cls + ", id " + text(member(gpu, "id"))
                      + ", registered, matched, active, busy 0 (" + std::to_string(integer(member(gpu, "busyMs"), 0))
                      + " ms), retain " + std::to_string(integer(member(gpu, "retain"), 84)) + ">\n";
    out += "    {\n";
    out += "      \"IOClass\" = \"" + cls + "\"\n";
    out += "      \"IOMatchCategory\" = \"IOAccelerator\"\n";
    out += "      \"PerformanceStatistics\" = {" + stats + "}\n";
    out += "      \"model\" = \"" + text(member(gpu, "model")) + "\"\n";
    // Tests for presence, so a GPU without the member gets no line, while one with a null count
    // prints 0.
    if (gpu.is_object() && gpu.contains("coreCount"))
        out += "      \"gpu-core-count\" = " + whole(member(gpu, "coreCount")) + "\n";
    out += "    }\n    \n";
    return out;
}

} // namespace

namespace IoregAccelerator {

bool claims(const std::vector<std::string> &args)
{
    std::string cls;
    // Stops one short of the end, so a final -c without a value is ignored. If -c is repeated, the
    // last value counts.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-c")
            cls = args[++i];
    return cls == "IOAccelerator";
}

int run(const ToolRun &run)
{
    std::string out;
    const json accelerators = member(StateFile::load(run.root, "gpu"), "accelerators");
    // With no accelerator list the output is empty and the exit code still 0.
    if (accelerators.is_array())
        for (const json &gpu : accelerators)
            out += entry(gpu);
    writeOut(out);
    return 0;
}

} // namespace IoregAccelerator
