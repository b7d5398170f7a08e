#include "platform/Paths.h"
#include "setup/Setup.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto request = qv::ParseSetupArguments(arguments);
    if (!request) {
        std::cerr << "usage: qvsetup [--network] [DIRECTORY]\n";
        return 2;
    }
    request->sourceDirectory = qv::ProgramDirectory();
    return qv::RunSetup(*request, std::cout, std::cerr);
}
