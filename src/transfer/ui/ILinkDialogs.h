#pragma once

#include "widgets/HelpDialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace qv {

enum class EntryType : std::uint8_t;

inline constexpr HelpContext kILinkOptionsHelp{566};
inline constexpr HelpContext kSelectSectionHelp{569};

/// "IntelliLink Options": the port of the hand-held device and whether its files go on its RAM card. OK
/// changes the values it was given; Cancel leaves them alone.
class TILinkOptionsDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `comPort` 1-4; another value checks no port, and OK then leaves it unless one is chosen.
    TILinkOptionsDialog(std::uint8_t& comPort, bool& ramCard, QWidget* parent);
    void accept() override;

private:
    std::uint8_t& comPort_;
    bool& ramCard_;
    std::array<QRadioButton*, 4> ports_{};
    QCheckBox* ramCardBox_;
};

/// "Select a Section": where the entries of one kind go to or come from, when the translator offers more
/// than one section. Opens on the first.
class TSelectSectionDialog : public THelpDialog {
    Q_OBJECT

public:
    TSelectSectionDialog(EntryType type, const std::vector<std::string>& sections, QWidget* parent);
    /// The row chosen; only after OK.
    int Chosen() const;

private:
    QListWidget* list_;
};

/// Runs Select a Section, for TTransferPrompts::ChooseSection: the row chosen, or nothing when the user
/// cancelled, which leaves the kind out of the transfer.
std::optional<int> AskSection(QWidget* parent, EntryType type, const std::vector<std::string>& sections);

}  // namespace qv
