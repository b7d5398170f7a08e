// Translators of the tests' own: one that has only its start-up and shut-down, and one that finds it cannot
// work here.

#include "translator/qvilx.h"

extern "C" {

uint16_t ILX_dStartUp(QvIlxSession* /*session*/, const char* /*install_directory*/,
                      uintptr_t /*parent_window*/)
{
#ifdef QV_NO_ENGINE
    return QVILX_NO_ENGINE;
#else
    return QVILX_OK;
#endif
}

uint16_t ILX_dShutDown(QvIlxSession* /*session*/)
{
    return QVILX_OK;
}
}
