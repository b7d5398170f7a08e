// Another site's network library, with none of the optional entry points. It notes its calls in the
// environment variable QV_CALLS, and refuses the one that QV_REFUSE names.

#include "qvnet/qvnet.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Note(const std::string& call)
{
    setenv("QV_CALLS", (std::getenv("QV_CALLS") + call + ' ').c_str(), 1);
    return call == std::getenv("QV_REFUSE") ? 1 : 0;
}

}  // namespace

int INITIALIZENET(const QvNetHost*, size_t)
{
    return Note("init");
}

int QVOpenSocket()
{
    return Note("open");
}

int StartListeningForMsg()
{
    return Note("listen");
}

void SendQVNetMessage(const unsigned char*)
{
    Note("send");
}

void ShutDownNet()
{
    Note("shut");
}

#ifndef QV_INCOMPLETE
void QVGETNETNAME(char* name, size_t size)
{
    std::memset(name, 'n', size);
}
#endif
