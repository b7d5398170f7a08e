#pragma once

#include "search/ui/SearchForms.h"
#include "storage/PackedDate.h"
#include "widgets/HelpDialog.h"

#include <optional>
#include <string>

class QComboBox;
class QLabel;

namespace qv {

class TDateEdit;

inline constexpr HelpContext kFindDateHelp{315};
inline constexpr HelpContext kFindNameHelp{320};
inline constexpr HelpContext kScanTimeHelp{185};

/// "Find Date": the day that a dated view is to go to. OK stays open on a text that is no date, or a date
/// without a year; the calendar button (or Down) picks one.
class TFindDateDialog : public THelpDialog {
public:
    TFindDateDialog(PackedDateTime start, QWidget* parent);
    ~TFindDateDialog() override;

    /// The day chosen, at minute 0.
    PackedDateTime Date() const { return date_; }

    void accept() override;

private:
    void PickDate();

    TDateEdit* field_;
    PackedDateTime date_;
};

/// Find Date for the views (SetFindDatePrompt): the day chosen from `start`, or nothing when cancelled.
std::optional<PackedDateTime> AskFindDate(PackedDateTime start, QWidget* parent);

/// "Find Name", "Find Organization" or "Find Zip Code": the key to look for in the Address Book, with the
/// four found last of that kind to choose from. OK puts the text at the top of its kind's history.
class TFindNameDialog : public THelpDialog {
public:
    TFindNameDialog(FindNameKind kind, QWidget* parent);
    ~TFindNameDialog() override;

    /// At most kFindNameLength characters.
    const std::string& Text() const { return text_; }

    void accept() override;

private:
    FindNameKind kind_;
    QComboBox* field_;
    std::string text_;
};

/// The text to find, or nothing when cancelled.
std::optional<std::string> AskFindName(FindNameKind kind, QWidget* parent);

/// The view that Scan Time moves. The shell gives the active view.
class TScanTarget {
public:
    virtual ~TScanTarget() = default;

    /// The nearest day beyond what the view shows that has an entry it shows; nothing when there is none.
    virtual std::optional<PackedDateTime> ScanTime(bool backward) = 0;
    virtual void GoToDate(PackedDateTime date) = 0;
};

/// "Scan Time": Forward and Back move the view to the next day with entries, as often as the user likes,
/// and say whether there was one; a view with none beyond stays where it is. Cancel closes.
class TScanTimeDialog : public THelpDialog {
public:
    TScanTimeDialog(TScanTarget& view, QWidget* parent);
    ~TScanTimeDialog() override;

private:
    void Scan(bool backward);

    TScanTarget& view_;
    QLabel* result_;
};

void RunScanTime(TScanTarget& view, QWidget* parent);

}  // namespace qv
