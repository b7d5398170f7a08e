#pragma once

#include "platform/Library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The IntelliLink translator, libqvilx.so, loaded by name once for each transfer dialog. Its C contract is
// translator/qvilx.h; each call looks its entry point up afresh, so that a translator which lacks one fails
// that call alone, with ilx::kNoFunction.
namespace qv {

/// The translator's statuses that the program tells apart; any other is shown with its number.
namespace ilx {
inline constexpr std::uint16_t kOk = 0;
inline constexpr std::uint16_t kNoEngine = 8;
inline constexpr std::uint16_t kOutOfMemory = 11;
inline constexpr std::uint16_t kEngineMissing = 19;
inline constexpr std::uint16_t kNoFunction = 20;
inline constexpr std::uint16_t kSilent = 25;  ///< shown as nothing
inline constexpr std::int16_t kNoQuorvane = -17;
/// The program's own name among the translator's applications.
inline constexpr char kOwnApplication[] = "Quorvane";
}  // namespace ilx

/// The entry kinds, as the translator numbers them.
enum class IlxKind : std::uint16_t { Schedule = 1, Note = 4, Address = 8, Task = 16 };

/// One application that the translator can reach.
struct ILinkAppNode {
    static constexpr std::size_t kLongestName = 25;
    static constexpr std::size_t kLongestFileName = 30;

    std::uint16_t id = 0;
    std::string name;                      ///< at most kLongestName characters
    std::array<std::string, 4> fileNames;  ///< the default file of Schedule, Task, Note and Address
    bool hasOptions = false;
    std::uint16_t kinds = 0;  ///< IlxKind bits

    bool Supports(IlxKind kind) const { return (kinds & static_cast<std::uint16_t>(kind)) != 0; }
};

/// One section that a kind can go to or come from.
struct IlxSectionChoice {
    std::uint16_t id = 0;
    std::string name;
};

/// The translator, bound and started for the life of the object, which shuts it down at the end.
class TTranslator {
public:
    static constexpr char kLibraryName[] = "libqvilx.so";

    /// WIN.INI [ILWIN] "InstallDir", ending in '/'; empty when it is not set.
    static std::string InstallDirectory();

    /// Loads the library from the directory, when one is given and holds it, else from beside the program,
    /// and starts it. ilx::kEngineMissing when there is none or it has no start-up; the translator counts as
    /// present, and `bound` is set, unless the status is that or ilx::kNoEngine. `parentWindow` is the native
    /// window that owns whatever the translator shows, or 0.
    static std::uint16_t StartUp(const std::string& installDirectory, std::unique_ptr<TTranslator>& bound,
                                 std::uintptr_t parentWindow = 0);
    /// The same from the directory that WIN.INI names.
    static std::uint16_t StartUp(std::unique_ptr<TTranslator>& bound, std::uintptr_t parentWindow = 0);

    TTranslator(const TTranslator&) = delete;
    TTranslator& operator=(const TTranslator&) = delete;
    ~TTranslator();

    /// Every application, the program among them. Names and file names too long for the program's fields
    /// are cut.
    std::uint16_t GetAppList(std::vector<ILinkAppNode>& applications);
    /// One of kComPortValue, kRamCardValue. The translator's answer does not matter.
    void SetValue(std::uint16_t valueId, std::int32_t value);
    std::uint16_t SetApps(std::uint16_t source, std::uint16_t destination);
    std::uint16_t BeginSession();
    std::uint16_t SetPIM(IlxKind kind);
    /// The sections of the source application's file and of the destination's.
    std::uint16_t GetSections(std::vector<IlxSectionChoice>& first, std::vector<IlxSectionChoice>& second);
    std::uint16_t SetSections(std::uint16_t first, std::uint16_t second);
    std::uint16_t SetFiles(const std::string& source, const std::string& destination);
    /// Writes the destination file. `askFieldMappings` lets the translator ask the user how fields match.
    std::uint16_t Translate(bool askFieldMappings);
    void EndSession();

    static constexpr std::uint16_t kComPortValue = 10;
    static constexpr std::uint16_t kRamCardValue = 11;

private:
    struct Session;
    TTranslator(TLibrary library, std::unique_ptr<Session> session);

    /// The entry point, or null when the library has none.
    template <class Function>
    Function* Find(const char* name) const;

    TLibrary library_;
    std::unique_ptr<Session> session_;  ///< the block whose content belongs to the translator
};

}  // namespace qv
