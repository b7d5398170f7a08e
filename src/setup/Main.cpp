/*
 * Runs the installer on the command line's arguments and returns its exit code.
 */
#include "setup/Setup.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return qv::MAININSTALL(arguments, qv::InstallerFlag(qv::InstallerFile()));
}
