// Translators of the tests' own: one that has only its start-up and shut-down, one that finds it cannot work
// here, and one without a start-up.

#include "translator/qvilx.h"

extern "C" {

#ifndef QV_NO_START_UP
uint16_t ILX_dStartUp(QvIlxSession* /*session*/, const char* /*install_directory*/,
                      uintptr_t /*parent_window*/)
{
#ifdef QV_NO_ENGINE
    return QVILX_NO_ENGINE;
#else
    return QVILX_OK;
#endif
}
#endif

uint16_t ILX_dShutDown(QvIlxSession* /*session*/)
{
    return QVILX_OK;
}
}
