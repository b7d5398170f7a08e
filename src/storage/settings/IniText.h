#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// The text of a settings file. Names are found without regard to case, and of two equal ones the first
/// counts. A change leaves every other line as it was and where it was, comments and nonsense included.
class TIniText {
public:
    explicit TIniText(std::string_view text = {});

    /// Every line ends in CR LF.
    std::string Text() const;

    /// Without the blanks and the pair of quotes around it; empty when there is none.
    std::string Value(std::string_view section, std::string_view key) const;
    bool HasKeys(std::string_view section) const;

    /// Whether the names and the value would be read back as they are, and as nothing else.
    static bool CanHold(std::string_view section, std::string_view key, std::string_view value);

    /// For what CanHold accepts. A new key follows its section's last key, a new section ends the file.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

private:
    struct Section {
        std::string heading;  ///< the whole line; empty for what precedes the first
        std::vector<std::string> lines;
    };

    std::optional<std::size_t> FindSection(std::string_view name) const;
    Section& AppendSection(std::string_view name);

    std::vector<Section> sections_;
};

}  // namespace qv
