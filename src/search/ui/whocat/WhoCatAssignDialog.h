#pragma once

#include "search/ui/whocat/WhoCatDialog.h"

#ifndef Q_MOC_RUN
#include "search/ui/whocat/WhoCatRun.h"
#endif

#include <memory>
#include <optional>

class QPushButton;

namespace qv {

class TEntry;

/// The picture beside a member's name in Mail To: that he has read or answered the entry, and for a meeting
/// also that he is among its assignees, or that he declined it.
enum class MailToArrow : std::uint8_t { None, Read, ReadByAssignee, Declined };
MailToArrow MailToArrowOf(const TEntry& entry, WhoCatItem item);

/// The assignment dialogs, one for each thing that an entry gives to people: Category Assignment and Assign
/// To (the entry's categories and assignees, or in Multiple Modify those to add, to put in place or, as
/// "Remove ...", to take away), Mail To (the members a message or notice goes to) and the rights' member
/// picker ("Viewing Rights", "Modify Rights").
///
/// The dialog works on a copy of the caller's sections and writes back, at OK, only the sections of the lists
/// that it shows. Another member's personal items are never shown: in a network database an entry that
/// somebody else owns shows only the shared list, and the rights and Mail To never show a personal one.
/// Assign To needs one assignee at least. Mail To cannot take back a message from members who have had it
/// already, and says so; its groups only open their members, and its list leaves out the sender. The rights'
/// lists hold members and the groups that contain one; "Include &Viewers" adds those who may view to those
/// who may modify.
class TWhoCatAssignDialog : public TWhoCatDialog {
    Q_OBJECT

public:
    /// The class and mode must go together (see RunWhoCatAssignDialog). Mail To edits the entry's recipients
    /// and ignores `sections`.
    TWhoCatAssignDialog(TEntry& entry, WhoCatClass whoCatClass, AssignMode mode, WhoCatSections sections,
                        bool readOnly, QWidget* parent);
    ~TWhoCatAssignDialog() override;

    void accept() override;

    /// Whether the class and mode make one of the dialogs.
    static bool IsValid(WhoCatClass whoCatClass, AssignMode mode);

protected:
    void SetupDialog() override;
    void DisableForReadOnly() override;
    void StateEntered() override;

private:
    class TArrows;
    struct Working;

    TWhoCatAssignDialog(TEntry& entry, WhoCatClass whoCatClass, AssignMode mode, WhoCatSections sections,
                        bool readOnly, QWidget* parent, std::unique_ptr<Working> working);

    bool IsAssignment() const;
    bool NeedsOne() const;  ///< Assign To, also in Multiple Modify
    bool IsRights() const { return mode_ == AssignMode::ViewingRights || mode_ == AssignMode::ModifyRights; }
    void IncludeViewers();
    void AddItem();
    void AcceptMailTo();

    TEntry& entry_;
    WhoCatClass class_;
    AssignMode mode_;
    WhoCatSections sections_;
    bool withPersonal_;
    bool withShared_;
    std::unique_ptr<Working> working_;  // the lists' selection, their filter and the arrows of Mail To
    QPushButton* addItem_ = nullptr;
    QPushButton* includeViewers_ = nullptr;
};

}  // namespace qv
