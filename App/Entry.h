#pragma once

// The first code of the program: looks at the command line and runs at most one
// mode. Returns the process's exit status.
namespace Entry {

int main(int argc, char **argv);

} // namespace Entry
