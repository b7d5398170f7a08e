#pragma once

#include "editing/multiple/WhoCatMerge.h"
#include "entries/EntryBuffers.h"

#include <cstdint>
#include <optional>
#include <vector>

// Who may view an entry and who may modify it: nobody but its owner, chosen members and groups, or everyone;
// and whether those who may modify it may also delete it. The Rights dialog is a window over TRightsForm.

namespace qv {

class TEntry;

/// The items of each list. Unchanged is offered only in Multiple Modify.
enum class RightsItem : std::uint8_t { Private, Shared, Everyone, Unchanged };

enum class RightsList : std::uint8_t { Viewing, Modifying };

/// What Multiple Modify learns from the Rights dialog: whether each right was changed (1) or left as the
/// selected entries have it (0), and whether the modifiers' delete right was set either way. Each word is -1
/// outside Multiple Modify.
struct RightsAnswers {
    std::int16_t viewing = -1;
    std::int16_t modifying = -1;
    std::int16_t deleteRight = -1;

    static constexpr RightsAnswers ForMultipleModify() { return {0, 0, 0}; }
    bool MultipleModify() const { return modifying != -1; }
};

/// The questions that a choice may have to ask.
class TRightsPrompts {
public:
    virtual ~TRightsPrompts() = default;

    /// Multiple Modify: whether the members chosen next are added to, taken from or put in place of those of
    /// the selected entries. Nothing when cancelled.
    virtual std::optional<WhoCatChoice> AskHowToCombine(RightsList list, WhoCatChoice present) = 0;

    /// The member picker for one right. It changes only that right's audience, and only when it returns
    /// true; the other is there for it to show.
    virtual bool PickMembers(RightsList list, Audience& viewers, Audience& modifiers) = 0;
};

/// The rights of one entry as the dialog works on them. Nothing reaches the entry before Accept, except that
/// in Multiple Modify a choice of members prepares the template's sets for it (MergeWhoCatSets) and records
/// how they combine (SetRightsChoice), and puts both back when the picker is cancelled. The caller undoes
/// those if the whole dialog is cancelled (RunRightsDialog does, with a TWhoCatSnapshot). Members chosen to
/// be taken away (Deselect) go into the template's saved copy, those to be added into its working image.
class TRightsForm {
public:
    /// `answers` decides Multiple Modify; a read-only form shows the rights and changes nothing.
    TRightsForm(TEntry& entry, bool readOnly, RightsAnswers answers, TRightsPrompts& prompts);

    bool MultipleModify() const { return answers_.MultipleModify(); }
    bool ReadOnly() const { return readOnly_; }
    RightsItem Choice(RightsList list) const { return list == RightsList::Viewing ? viewing_ : modifying_; }

    /// What a list offers: in a read-only form only its present choice.
    std::vector<RightsItem> Items(RightsList list) const;

    /// Only the owner may let the modifiers delete the entry.
    bool MayChangeDeleteRight() const;
    /// Whether the modifiers may delete the entry; nothing while Multiple Modify leaves that as it is.
    std::optional<bool> DeleteRight() const;

    const Audience& Viewers() const { return viewers_; }
    const Audience& Modifiers() const { return modifiers_; }

    /// An item chosen in a list, also the one chosen already: choosing Shared again picks members again.
    /// Choosing everyone to modify lets everyone view; nobody to view, nobody else to modify; and members
    /// to view narrows the modifiers to them. Unchanged leaves the other list alone.
    void Choose(RightsList list, RightsItem choice);

    /// Writes the rights into the entry. The owner always views (unless everyone does) and modifies.
    /// `deleteRight` is the box as the user left it; nothing for an indeterminate one. False, with nothing
    /// written, for a read-only form.
    [[nodiscard]] bool Accept(std::optional<bool> deleteRight);

    const RightsAnswers& Answers() const { return answers_; }

private:
    Audience& AudienceOf(RightsList list) { return list == RightsList::Viewing ? viewers_ : modifiers_; }
    void ChooseShared(RightsList list);

    TEntry& entry_;
    bool readOnly_;
    RightsAnswers answers_;
    TRightsPrompts& prompts_;
    RightsItem viewing_ = RightsItem::Private;
    RightsItem modifying_ = RightsItem::Private;
    Audience viewers_;
    Audience modifiers_;
};

}  // namespace qv
