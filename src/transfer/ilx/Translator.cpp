/*
 * Binds a shared library at run time and wraps its C functions and packed records in C++ types.
 * StartUp finds the library, starts it on a session block and hands out a TTranslator that owns
 * both, and nothing else here can be called before that. Each later method looks up its function
 * by name and passes it the same block. Lists come back as pointers to records, which are decoded
 * into strings and numbers of the program's own before the method returns. The destructor shuts
 * the translator down.
 */
#include "transfer/ilx/Translator.h"

#include "platform/Paths.h"
#include "storage/Error.h"
#include "storage/Text.h"
#include "storage/settings/Profile.h"
#include "translator/qvilx.h"

#include <algorithm>

namespace qv {

// The header repeats these numbers so that its users need not include the C contract. The checks
// here stop the build when the two drift apart.
static_assert(ilx::kNoEngine == QVILX_NO_ENGINE && ilx::kEngineMissing == QVILX_NOT_INSTALLED &&
              ilx::kOutOfMemory == QVILX_NO_MEMORY && ilx::kSilent == QVILX_SILENT);
static_assert(TTranslator::kComPortValue == QVILX_VALUE_COM_PORT &&
              TTranslator::kRamCardValue == QVILX_VALUE_RAM_CARD);
static_assert(static_cast<int>(IlxKind::Schedule) == QVILX_KIND_SCHEDULE &&
              static_cast<int>(IlxKind::Task) == QVILX_KIND_TASK &&
              static_cast<int>(IlxKind::Note) == QVILX_KIND_NOTE &&
              static_cast<int>(IlxKind::Address) == QVILX_KIND_ADDRESS);

// Defined only in this file, which keeps the C type out of the header. The destructor of
// TTranslator must therefore stay in this file too, as deleting the session needs the complete
// type.
struct TTranslator::Session {
    QvIlxSession block{};
};

namespace {

/// WIN.INI holds the directory in at most so many characters.
constexpr std::size_t kLongestInstallDirectory = 200;

std::uint16_t Word(const unsigned char* record, std::size_t offset)
{
    // Joins the bytes low first, so records need no alignment and the machine's byte order does
    // not matter: 34 12 reads as 0x1234.
    return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}

/// The text of a field of the record, up to its first NUL and no further than the field.
std::string_view Text(const unsigned char* record, std::size_t offset, std::size_t size)
{
    // The result points into the record, so whoever keeps it must copy it into a string.
    return UpToNul(std::string_view(reinterpret_cast<const char*>(record + offset), size));
}

ILinkAppNode DecodeApplication(const unsigned char* record)
{
    ILinkAppNode application;
    application.id = Word(record, QVILX_APP_ID);
    application.hasOptions = Word(record, QVILX_APP_OPTION_COUNT) > 0;
    application.name =
        Text(record, QVILX_APP_NAME, QVILX_APP_NAME_SIZE).substr(0, ILinkAppNode::kLongestName);
    application.kinds = Word(record, QVILX_APP_KINDS);
    // One field holds all the file names, separated by bars. "a||b" gives "a", an empty name, "b"
    // and another empty name; anything after a fourth name is ignored.
    std::string_view names = Text(record, QVILX_APP_FILE_NAMES, QVILX_APP_FILE_NAMES_SIZE);
    for (std::string& fileName : application.fileNames) {
        // Without a bar, find returns npos, and the minimum turns that into the end of the text,
        // so the last name takes all that is left.
        const std::size_t bar = std::min(names.find('|'), names.size());
        // Cutting a long name does not disturb the next one, because the step below goes by the
        // bar and not by the cut length.
        fileName = names.substr(0, std::min(bar, ILinkAppNode::kLongestFileName));
        names.remove_prefix(std::min(bar + 1, names.size()));
    }
    return application;
}

std::vector<IlxSectionChoice> DecodeSections(const unsigned char* records, std::uint16_t count)
{
    std::vector<IlxSectionChoice> sections;
    // A null pointer means an empty list, whatever the count says.
    if (records == nullptr)
        return sections;
    sections.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* record = records + i * QVILX_SECTION_RECORD_SIZE;
        sections.push_back({.id = Word(record, QVILX_SECTION_ID),
                            .name = std::string(Text(record, QVILX_SECTION_NAME, QVILX_SECTION_NAME_SIZE))});
    }
    return sections;
}

// The library name is appended as it is, so the directory must already end in a separator. An
// empty directory, a file not found and a failed load all give nothing, which lets StartUp go on
// to its second place.
std::optional<TLibrary> LoadFrom(const std::string& directory)
{
    if (directory.empty())
        return std::nullopt;
    const auto path = FindFile(directory + TTranslator::kLibraryName);
    if (!path)
        return std::nullopt;
    TLibrary library(*path);
    if (!library)
        return std::nullopt;
    return library;
}

}  // namespace

std::string TTranslator::InstallDirectory()
{
    const TKeepError keep;
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("ILWIN");
    std::string directory;
    if (!workstation.ReadString("InstallDir", directory, kLongestInstallDirectory))
        return {};
    // Strips separators of both kinds before adding a single '/', so "/opt/il" and "/opt/il//"
    // give the same result. A value made only of separators ends up empty and counts as not set.
    while (!directory.empty() && (directory.back() == '/' || directory.back() == '\\'))
        directory.pop_back();
    return directory.empty() ? std::string() : directory + '/';
}

std::uint16_t TTranslator::StartUp(std::unique_ptr<TTranslator>& bound, std::uintptr_t parentWindow)
{
    return StartUp(InstallDirectory(), bound, parentWindow);
}

std::uint16_t TTranslator::StartUp(const std::string& installDirectory, std::unique_ptr<TTranslator>& bound,
                                   std::uintptr_t parentWindow)
{
    // A translator bound earlier is shut down here, before another is loaded and started.
    bound.reset();
    std::string directory = installDirectory;
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    auto library = LoadFrom(directory);
    if (!library) {
        // The library did not come from the given directory, so the translator is started with an
        // empty one instead.
        directory.clear();
        library = LoadFrom(ProgramDirectory());
    }
    // decltype takes the function's type from the C contract without calling or linking it, so the
    // compiler checks the arguments while the address comes from the loaded library.
    decltype(::ILX_dStartUp)* startUp = nullptr;
    if (!library || !library->Find("ILX_dStartUp", startUp))
        return ilx::kEngineMissing;

    // On the heap because the translator is given the block's address: the session can change
    // owner below without the block moving.
    auto session = std::make_unique<Session>();
    const std::uint16_t status = startUp(&session->block, directory.c_str(), parentWindow);
    // With these two statuses nothing is bound and no shut-down is called. Any other status, even
    // a failure, still binds the translator, so callers must check the status as well as the
    // pointer.
    if (status == ilx::kNoEngine || status == ilx::kEngineMissing)
        return status;
    bound.reset(new TTranslator(std::move(*library), std::move(session)));
    return status;
}

TTranslator::TTranslator(TLibrary library, std::unique_ptr<Session> session)
    : library_(std::move(library)), session_(std::move(session))
{
}

TTranslator::~TTranslator()
{
    // Runs before the members are destroyed, so the library and the block still exist during the
    // call. A library without this function is simply let go.
    if (auto* shutDown = Find<decltype(::ILX_dShutDown)>("ILX_dShutDown"))
        shutDown(&session_->block);
}

template <class Function>
Function* TTranslator::Find(const char* name) const
{
    Function* function = nullptr;
    library_.Find(name, function);
    return function;
}

std::uint16_t TTranslator::GetAppList(std::vector<ILinkAppNode>& applications)
{
    // Cleared first, so that a failed call leaves an empty list and not the one from before.
    applications.clear();
    auto* getAppList = Find<decltype(::ILX_dGetAppList)>("ILX_dGetAppList");
    if (getAppList == nullptr)
        return ilx::kNoFunction;
    const unsigned char* records = nullptr;
    std::uint16_t count = 0;
    const std::uint16_t status = getAppList(&session_->block, QVILX_ALL_APPLICATIONS, &records, &count);
    // A null record pointer with kOk is a success with no applications.
    if (status != ilx::kOk || records == nullptr)
        return status;
    applications.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        applications.push_back(DecodeApplication(records + i * QVILX_APP_RECORD_SIZE));
    return status;
}

void TTranslator::SetValue(std::uint16_t valueId, std::int32_t value)
{
    // A missing function is passed over in silence, as there is no status to return.
    if (auto* setValue = Find<decltype(::ILX_dSetValue)>("ILX_dSetValue"))
        setValue(&session_->block, valueId, value);
}

std::uint16_t TTranslator::SetApps(std::uint16_t source, std::uint16_t destination)
{
    auto* setApps = Find<decltype(::ILX_dSetApps)>("ILX_dSetApps");
    return setApps != nullptr ? setApps(&session_->block, source, destination) : ilx::kNoFunction;
}

std::uint16_t TTranslator::BeginSession()
{
    auto* beginSession = Find<decltype(::ILX_dBeginSession)>("ILX_dBeginSession");
    return beginSession != nullptr ? beginSession(&session_->block) : ilx::kNoFunction;
}

std::uint16_t TTranslator::SetPIM(IlxKind kind)
{
    auto* setPim = Find<decltype(::ILX_dSetPIM)>("ILX_dSetPIM");
    return setPim != nullptr ? setPim(&session_->block, static_cast<std::uint16_t>(kind)) : ilx::kNoFunction;
}

std::uint16_t TTranslator::GetSections(std::vector<IlxSectionChoice>& first,
                                       std::vector<IlxSectionChoice>& second)
{
    first.clear();
    second.clear();
    auto* getSections = Find<decltype(::ILX_dGetSections)>("ILX_dGetSections");
    if (getSections == nullptr)
        return ilx::kNoFunction;
    const unsigned char* firstRecords = nullptr;
    const unsigned char* secondRecords = nullptr;
    std::uint16_t firstCount = 0;
    std::uint16_t secondCount = 0;
    const std::uint16_t status =
        getSections(&session_->block, &firstRecords, &secondRecords, &firstCount, &secondCount);
    // On failure the pointers and counts are not looked at, and both lists stay empty.
    if (status != ilx::kOk)
        return status;
    // Each list is decoded by itself, so either may be empty while the other has sections.
    first = DecodeSections(firstRecords, firstCount);
    second = DecodeSections(secondRecords, secondCount);
    return status;
}

std::uint16_t TTranslator::SetSections(std::uint16_t first, std::uint16_t second)
{
    auto* setSections = Find<decltype(::ILX_dSetSections)>("ILX_dSetSections");
    return setSections != nullptr ? setSections(&session_->block, first, second) : ilx::kNoFunction;
}

std::uint16_t TTranslator::SetFiles(const std::string& source, const std::string& destination)
{
    auto* setFiles = Find<decltype(::ILX_dSetFiles)>("ILX_dSetFiles");
    return setFiles != nullptr ? setFiles(&session_->block, source.c_str(), destination.c_str())
                               : ilx::kNoFunction;
}

std::uint16_t TTranslator::Translate(bool askFieldMappings)
{
    auto* translate = Find<decltype(::ILX_dTranslate)>("ILX_dTranslate");
    return translate != nullptr ? translate(&session_->block, QVILX_TRANSLATE_FILE, askFieldMappings ? 1 : 0)
                                : ilx::kNoFunction;
}

void TTranslator::EndSession()
{
    // Ends the session only; the translator stays loaded and started until the object is
    // destroyed.
    if (auto* endSession = Find<decltype(::ILX_dEndSession)>("ILX_dEndSession"))
        endSession(&session_->block);
}

}  // namespace qv
