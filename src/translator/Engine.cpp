/*
 * Keeps the state of one translator session and checks that the calls arrive in a workable order.
 * SetApps must succeed before BeginSession; then, for each kind, SetPIM comes first and clears the
 * sections and files, SetSections and SetFiles follow in either order, and Translate copies the
 * source file to the destination. A call out of turn gets an error status and changes nothing.
 */
#include "translator/Engine.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace qv::ilx {
namespace {

// Low byte first, as the records are little-endian: 29 is stored as 1D 00. Storing single bytes
// depends on neither the alignment of the offset nor the host's byte order.
void PutWord(unsigned char* record, std::size_t offset, std::uint16_t value)
{
    record[offset] = static_cast<unsigned char>(value);
    record[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// Copies at most size - 1 bytes and writes no NUL itself: the field must be zeroed beforehand, so
// that the bytes left untouched end the text.
void PutText(unsigned char* record, std::size_t offset, std::size_t size, std::string_view text)
{
    std::copy_n(text.begin(), std::min(text.size(), size - 1), record + offset);
}

constexpr std::uint16_t kAllKinds =
    QVILX_KIND_SCHEDULE | QVILX_KIND_TASK | QVILX_KIND_NOTE | QVILX_KIND_ADDRESS;

void FillApplication(unsigned char* record, std::uint16_t id, std::string_view name,
                     std::string_view fileNames)
{
    PutWord(record, QVILX_APP_ID, id);
    PutWord(record, QVILX_APP_OPTION_COUNT, 0);
    PutText(record, QVILX_APP_NAME, QVILX_APP_NAME_SIZE, name);
    PutText(record, QVILX_APP_FILE_NAMES, QVILX_APP_FILE_NAMES_SIZE, fileNames);
    PutWord(record, QVILX_APP_KINDS, kAllKinds);
}

// Gives an empty name for anything but exactly one kind bit; SetPIM relies on that to refuse 0 and
// combinations such as 5.
std::string_view KindName(std::uint16_t kind)
{
    switch (kind) {
    case QVILX_KIND_SCHEDULE:
        return "Schedule";
    case QVILX_KIND_TASK:
        return "Task";
    case QVILX_KIND_NOTE:
        return "Note";
    case QVILX_KIND_ADDRESS:
        return "Address";
    default:
        return {};
    }
}

bool IsApplication(std::uint16_t id)
{
    return id == kOwnId || id == kFileId;
}

}  // namespace

TEngine::TEngine()
{
    // One pattern for each of the four kinds, 23 characters in all, which fits the field uncut.
    const std::string files =
        std::string(kDefaultFile) + '|' + kDefaultFile + '|' + kDefaultFile + '|' + kDefaultFile;
    FillApplication(applications_.data(), kOwnId, QVILX_OWN_APPLICATION, {});
    FillApplication(applications_.data() + QVILX_APP_RECORD_SIZE, kFileId, kFileApplication, files);
}

std::uint16_t TEngine::SetValue(std::uint16_t valueId, std::int32_t value)
{
    switch (valueId) {
    case QVILX_VALUE_COM_PORT:
        comPort_ = value;
        return QVILX_OK;
    case QVILX_VALUE_RAM_CARD:
        ramCard_ = value != 0;
        return QVILX_OK;
    default:
        return QVILX_UNKNOWN_VALUE;
    }
}

std::uint16_t TEngine::SetApps(std::uint16_t source, std::uint16_t destination)
{
    // With two known ids that must differ, only 1 to 2 and 2 to 1 pass.
    if (!IsApplication(source) || !IsApplication(destination) || source == destination)
        return QVILX_UNKNOWN_APPLICATION;
    source_ = source;
    destination_ = destination;
    return QVILX_OK;
}

std::uint16_t TEngine::BeginSession()
{
    // Zero is no application's id, so it marks that SetApps has not yet succeeded.
    if (source_ == 0)
        return QVILX_INCOMPLETE;
    inSession_ = true;
    kind_ = 0;
    return QVILX_OK;
}

std::uint16_t TEngine::EndSession()
{
    if (!inSession_)
        return QVILX_NO_SESSION;
    inSession_ = false;
    kind_ = 0;
    return QVILX_OK;
}

std::uint16_t TEngine::SetPIM(std::uint16_t kind)
{
    if (!inSession_)
        return QVILX_NO_SESSION;
    if (KindName(kind).empty())
        return QVILX_UNKNOWN_KIND;
    kind_ = kind;
    sectionsChosen_ = false;
    sourceFile_.clear();
    destinationFile_.clear();
    // Zeroed before the new name goes in, or "Note" after "Schedule" would read "Notedule".
    sourceSection_.fill(0);
    destinationSection_.fill(0);
    for (auto* section : {&sourceSection_, &destinationSection_}) {
        PutWord(section->data(), QVILX_SECTION_ID, kSectionId);
        PutText(section->data(), QVILX_SECTION_NAME, QVILX_SECTION_NAME_SIZE, KindName(kind));
    }
    return QVILX_OK;
}

// Hands out pointers into the engine's own records, which the next successful SetPIM rewrites; the
// four outputs are set only when the status is QVILX_OK.
std::uint16_t TEngine::GetSections(const unsigned char** first, const unsigned char** second,
                                   std::uint16_t* firstCount, std::uint16_t* secondCount)
{
    if (first == nullptr || second == nullptr || firstCount == nullptr || secondCount == nullptr)
        return QVILX_BAD_ARGUMENT;
    if (!inSession_)
        return QVILX_NO_SESSION;
    if (kind_ == 0)
        return QVILX_INCOMPLETE;
    *first = sourceSection_.data();
    *second = destinationSection_.data();
    *firstCount = 1;
    *secondCount = 1;
    return QVILX_OK;
}

std::uint16_t TEngine::SetSections(std::uint16_t first, std::uint16_t second)
{
    if (!inSession_)
        return QVILX_NO_SESSION;
    if (kind_ == 0)
        return QVILX_INCOMPLETE;
    if (first != kSectionId || second != kSectionId)
        return QVILX_UNKNOWN_SECTION;
    sectionsChosen_ = true;
    return QVILX_OK;
}

std::uint16_t TEngine::SetFiles(const char* source, const char* destination)
{
    if (source == nullptr || destination == nullptr || *source == '\0' || *destination == '\0')
        return QVILX_BAD_ARGUMENT;
    if (!inSession_)
        return QVILX_NO_SESSION;
    sourceFile_ = source;
    destinationFile_ = destination;
    return QVILX_OK;
}

std::uint16_t TEngine::Translate(std::uint16_t mode)
{
    if (mode != QVILX_TRANSLATE_FILE)
        return QVILX_BAD_ARGUMENT;
    if (!inSession_)
        return QVILX_NO_SESSION;
    // SetFiles refuses empty paths and sets both together, so testing the source covers the
    // destination too.
    if (kind_ == 0 || !sectionsChosen_ || sourceFile_.empty())
        return QVILX_INCOMPLETE;
    return CopyIntermediateFile(sourceFile_, destinationFile_);
}

}  // namespace qv::ilx
