#pragma once

#include <string>
#include <vector>

// One run of a tool that the entry program answers itself: what the tool sees,
// and the log line every run leaves in var/macsim/log.jsonl.
struct ToolRun
{
    std::string root;              // the simulated Mac's root folder
    std::string tool;              // the tool's name ("sysctl")
    std::string argv0;             // the program as typed, without the root ("/usr/sbin/sysctl")
    std::vector<std::string> args; // the arguments after the program
    bool asRoot = false;           // running as the simulated Mac's root user

    // The run of `tool` (found at `macPath` on a Mac) called as `argv0`: its root is
    // $ZORVEK_SYSTEM_ROOT, or the root the link was called from. Empty root: none.
    static ToolRun resolve(const std::string &tool, const std::string &macPath, const std::string &argv0,
                           std::vector<std::string> args);

    // Appends the run to the log: the tool, its arguments, whether it ran as root,
    // and its process and parent process ids.
    void log() const;
};

// Output, written as it is and flushed.
void writeOut(const std::string &text);
void writeErr(const std::string &text);
