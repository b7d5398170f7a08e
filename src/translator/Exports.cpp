// The entry points of the contract. Each finds the engine that ILX_dStartUp left in the session block.

#include "translator/Engine.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace qv::ilx {
namespace {

/// How a started block is told from one that is not: a mark, then the engine's address.
constexpr std::array<unsigned char, 8> kStartedMark = {'Q', 'V', 'I', 'L', 'X', 0, 1, 0};
constexpr std::size_t kEngineAt = kStartedMark.size();
static_assert(kEngineAt + sizeof(TEngine*) <= QVILX_SESSION_SIZE);

TEngine* EngineOf(QvIlxSession* session)
{
    if (session == nullptr || std::memcmp(session->bytes, kStartedMark.data(), kStartedMark.size()) != 0)
        return nullptr;
    TEngine* engine = nullptr;
    std::memcpy(&engine, session->bytes + kEngineAt, sizeof engine);
    return engine;
}

/// Runs the call on the session's engine; QVILX_NOT_STARTED without one.
template <class Call>
std::uint16_t OnEngine(QvIlxSession* session, Call call)
{
    TEngine* engine = EngineOf(session);
    return engine != nullptr ? call(*engine) : std::uint16_t{QVILX_NOT_STARTED};
}

}  // namespace
}  // namespace qv::ilx

using qv::ilx::OnEngine;
using qv::ilx::TEngine;

extern "C" {

uint16_t ILX_dStartUp(QvIlxSession* session, const char* /*install_directory*/, uintptr_t /*parent_window*/)
{
    if (session == nullptr)
        return QVILX_BAD_ARGUMENT;
    // A block that is started already keeps its engine.
    if (qv::ilx::EngineOf(session) != nullptr)
        return QVILX_OK;
    auto* engine = new (std::nothrow) TEngine;
    if (engine == nullptr)
        return QVILX_NO_MEMORY;
    std::memset(session->bytes, 0, sizeof session->bytes);
    std::memcpy(session->bytes, qv::ilx::kStartedMark.data(), qv::ilx::kStartedMark.size());
    std::memcpy(session->bytes + qv::ilx::kEngineAt, &engine, sizeof engine);
    return QVILX_OK;
}

uint16_t ILX_dGetAppList(QvIlxSession* session, uint16_t /*request*/, const unsigned char** records,
                         uint16_t* count)
{
    if (records == nullptr || count == nullptr)
        return QVILX_BAD_ARGUMENT;
    return OnEngine(session, [&](TEngine& engine) {
        *records = engine.Applications();
        *count = TEngine::kApplicationCount;
        return std::uint16_t{QVILX_OK};
    });
}

uint16_t ILX_dSetValue(QvIlxSession* session, uint16_t value_id, int32_t value)
{
    return OnEngine(session, [&](TEngine& engine) { return engine.SetValue(value_id, value); });
}

uint16_t ILX_dSetApps(QvIlxSession* session, uint16_t source, uint16_t destination)
{
    return OnEngine(session, [&](TEngine& engine) { return engine.SetApps(source, destination); });
}

uint16_t ILX_dBeginSession(QvIlxSession* session)
{
    return OnEngine(session, [&](TEngine& engine) { return engine.BeginSession(); });
}

uint16_t ILX_dSetPIM(QvIlxSession* session, uint16_t kind)
{
    return OnEngine(session, [&](TEngine& engine) { return engine.SetPIM(kind); });
}

uint16_t ILX_dGetSections(QvIlxSession* session, const unsigned char** first, const unsigned char** second,
                          uint16_t* first_count, uint16_t* second_count)
{
    return OnEngine(session, [&](TEngine& engine) {
        return engine.GetSections(first, second, first_count, second_count);
    });
}

uint16_t ILX_dSetSections(QvIlxSession* session, uint16_t first, uint16_t second)
{
    return OnEngine(session, [&](TEngine& engine) { return engine.SetSections(first, second); });
}

uint16_t ILX_dSetFiles(QvIlxSession* session, const char* source, const char* destination)
{
    return OnEngine(session, [&](TEngine& engine) { return engine.SetFiles(source, destination); });
}

uint16_t ILX_dTranslate(QvIlxSession* session, uint16_t mode, uint16_t /*ask_field_mappings*/)
{
    // Both sides hold the same fields, so there is nothing to map and nothing to ask.
    return OnEngine(session, [&](TEngine& engine) { return engine.Translate(mode); });
}

uint16_t ILX_dEndSession(QvIlxSession* session)
{
    return OnEngine(session, [&](TEngine& engine) { return engine.EndSession(); });
}

uint16_t ILX_dShutDown(QvIlxSession* session)
{
    TEngine* engine = qv::ilx::EngineOf(session);
    if (engine == nullptr)
        return QVILX_NOT_STARTED;
    delete engine;
    std::memset(session->bytes, 0, sizeof session->bytes);
    return QVILX_OK;
}

}  // extern "C"
