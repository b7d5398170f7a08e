#pragma once

#include "translator/qvilx.h"

#include <array>
#include <cstdint>
#include <string>

// Our translator knows two applications: the program, and the intermediate file itself, which it keeps as
// the user's own file. A translation between them copies the one intermediate file to the other's place.
namespace qv::ilx {

inline constexpr std::uint16_t kOwnId = 1;
inline constexpr std::uint16_t kFileId = 2;
inline constexpr char kFileApplication[] = "Intermediate File";
inline constexpr char kDefaultFile[] = "*.ilf";
/// Each list of sections holds one, named after the kind.
inline constexpr std::uint16_t kSectionId = 1;

/// The state of one session block, from start-up to shut-down.
class TEngine {
public:
    TEngine();

    const unsigned char* Applications() const { return applications_.data(); }
    static constexpr std::uint16_t kApplicationCount = 2;

    std::uint16_t SetValue(std::uint16_t valueId, std::int32_t value);
    std::uint16_t SetApps(std::uint16_t source, std::uint16_t destination);
    std::uint16_t BeginSession();
    std::uint16_t EndSession();
    std::uint16_t SetPIM(std::uint16_t kind);
    std::uint16_t GetSections(const unsigned char** first, const unsigned char** second,
                              std::uint16_t* firstCount, std::uint16_t* secondCount);
    std::uint16_t SetSections(std::uint16_t first, std::uint16_t second);
    std::uint16_t SetFiles(const char* source, const char* destination);
    std::uint16_t Translate(std::uint16_t mode);

private:
    std::array<unsigned char, QVILX_APP_RECORD_SIZE * kApplicationCount> applications_{};
    std::array<unsigned char, QVILX_SECTION_RECORD_SIZE> sourceSection_{};
    std::array<unsigned char, QVILX_SECTION_RECORD_SIZE> destinationSection_{};

    std::uint16_t source_ = 0;
    std::uint16_t destination_ = 0;
    bool inSession_ = false;
    std::uint16_t kind_ = 0;
    bool sectionsChosen_ = false;
    std::string sourceFile_;
    std::string destinationFile_;
    std::int32_t comPort_ = 2;
    bool ramCard_ = false;
};

/// Copies an intermediate file; QVILX_NOT_INTERMEDIATE, and nothing written, when the source is none.
std::uint16_t CopyIntermediateFile(const std::string& source, const std::string& destination);

}  // namespace qv::ilx
