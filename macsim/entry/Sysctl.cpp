/*
 * Answers sysctl calls from one JSON state, printing values and changing those on its writable
 * list. A run first splits the arguments into flags and names, then takes the names in order: one
 * with an equals sign goes to the write path, the others are looked up in a table loaded once. A
 * failed name does not stop the rest; the failures are counted and become the return value.
 */
#include "Sysctl.h"

#include "StateFile.h"
#include "ToolRun.h"

#include <algorithm>

using nlohmann::json;

namespace {

// The value text of a name the table holds; empty for anything but a text.
std::string text(const json &values, const std::string &name)
{
    const auto it = values.find(name);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json section(const json &state, const char *key, json fallback)
{
    // The fallback's type is also the type asked for, so a key holding another kind of JSON reads
    // like a missing one.
    const auto it = state.find(key);
    return it != state.end() && it->type() == fallback.type() ? *it : fallback;
}

bool writable(const json &state, const std::string &name)
{
    const json list = section(state, "writable", json::array());
    return std::find(list.begin(), list.end(), json(name)) != list.end();
}

int writeOne(const ToolRun &run, const std::string &assignment, bool quiet)
{
    // Splits at the first '=', so kern.x=a=b sets kern.x to a=b. The caller passes only texts that
    // contain a '='.
    const size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    const json state = StateFile::load(run.root, "sysctl");
    const json values = section(state, "values", json::object());
    if (!values.contains(name)) {
        writeErr("sysctl: unknown oid '" + name + "'\n");
        return 1;
    }
    const std::string old = text(values, name);
    if (!writable(state, name)) {
        writeErr("sysctl: oid '" + name + "' is read only\n");
        return 1;
    }
    if (!run.asRoot) {
        if (!quiet)
            writeOut(name + ": " + old + "\n");
        writeErr("sysctl: " + assignment + ": Operation not permitted\n");
        return 1;
    }
    // Edits the state reloaded under the lock, not the copy read above, so that changes other runs
    // made to other names in between are kept.
    StateFile::update(run.root, "sysctl", [&](json &s) {
        json changed = section(s, "values", json::object());
        changed[name] = value;
        s["values"] = changed;
    });
    if (!quiet)
        writeOut(name + ": " + old + " -> " + value + "\n");
    return 0;
}

} // namespace

namespace Sysctl {

int run(const ToolRun &run)
{
    bool valuesOnly = false;
    bool write = false;
    std::vector<std::string> names;
    for (const std::string &a : run.args) {
        // Flags may be joined, as in -nw, and a lone - counts as a name.
        if (a.size() > 1 && a.front() == '-') {
            valuesOnly = valuesOnly || a.find('n', 1) != std::string::npos;
            write = write || a.find('w', 1) != std::string::npos;
        } else {
            names.push_back(a);
        }
    }
    if (names.empty()) {
        writeErr("usage: sysctl [-bdehiNnoqx] name[=value] ...\n");
        return 1;
    }
    int failed = 0;
    const json values = section(StateFile::load(run.root, "sysctl"), "values", json::object());
    for (const std::string &name : names) {
        if (name.find('=') != std::string::npos) {
            failed += writeOne(run, name, valuesOnly) != 0;
            continue;
        }
        // An assignment has been handled above with or without -w; the flag only makes a bare name
        // an error.
        if (write) {
            writeErr("sysctl: " + name + ": must specify a value\n");
            ++failed;
            continue;
        }
        if (!values.contains(name)) {
            writeErr("sysctl: unknown oid '" + name + "'\n");
            ++failed;
            continue;
        }
        const std::string value = text(values, name);
        // A name without a value prints nothing and is no failure.
        if (value.empty())
            continue;
        writeOut(valuesOnly ? value + "\n" : name + ": " + value + "\n");
    }
    return failed;
}

} // namespace Sysctl
