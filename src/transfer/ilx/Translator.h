#pragma once

#include "platform/Library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The IntelliLink translator, libqvilx.so, loaded by name once for each transfer dialog. Its C contract is
// translator/qvilx.h; each call looks its entry point up afresh.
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
}  // namespace ilx

/// The entry kinds, as the translator numbers them.
enum class IlxKind : std::uint16_t { Schedule = 1, Note = 4, Address = 8, Task = 16 };

/// One application that the translator can reach.
struct IlxApplication {
    std::uint16_t id = 0;
    std::string name;                      ///< at most 25 characters
    std::array<std::string, 4> fileNames;  ///< the default file of Schedule, Task, Note and Address
    bool hasOptions = false;
    std::uint16_t kinds = 0;  ///< IlxKind bits
};

/// One section that a kind can go to or come from.
struct IlxSectionChoice {
    std::uint16_t id = 0;
    std::string name;
};

/// The translator, bound for the life of the object.
class TTranslator {
public:
    /// Loads the library from the directory, when one is given, else beside the program; ilx::kEngineMissing
    /// when it is not there or has no start-up. `frame` is passed on as it is.
    static std::uint16_t StartUp(const std::string& installDirectory, std::unique_ptr<TTranslator>& bound);
    ~TTranslator();

    std::uint16_t GetAppList(std::vector<IlxApplication>& applications);
    void SetValue(std::uint16_t valueId, std::int32_t value);
    std::uint16_t SetApps(std::uint16_t source, std::uint16_t destination);
    std::uint16_t BeginSession();
    std::uint16_t SetPIM(IlxKind kind);
    std::uint16_t GetSections(std::vector<IlxSectionChoice>& first, std::vector<IlxSectionChoice>& second);
    std::uint16_t SetSections(std::uint16_t first, std::uint16_t second);
    std::uint16_t SetFiles(const std::string& source, const std::string& destination);
    std::uint16_t Translate(bool askFieldMappings);
    void EndSession();

    static constexpr std::uint16_t kComPortValue = 10;
    static constexpr std::uint16_t kRamCardValue = 11;

private:
    explicit TTranslator(TLibrary library);
    struct Session;
    TLibrary library_;
    std::unique_ptr<Session> session_;  ///< the block that the translator owns the content of
};

}  // namespace qv
