/*
 * Hands the command line to RunDesk and returns its result.
 */
#include "shell/app/DeskApp.h"

int main(int argc, char** argv)
{
    return qv::RunDesk(argc, argv);
}
