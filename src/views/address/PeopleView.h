#pragma once

#include "views/list/ListView.h"

#include <string>

namespace qv {

/// The Address Book: one pane of Address entries as blocks of several lines (heading, further names,
/// title, organization, address, phone numbers), by name, organization, zip code or follow-up date. Find
/// positions it at the first entry whose name, organization or zip code reaches a typed text.
class TPeopleView : public TListView {
    Q_OBJECT

public:
    static constexpr HelpContext kHelp{680};

    /// A new view lists by name with the addresses shown and the user's default search, and then takes what
    /// the section "Address Book" of the user's settings keeps: its order, the time on the list and the
    /// pane's lines per entry; not whether addresses are shown.
    explicit TPeopleView(QWidget* parent = nullptr);

    HelpContext GetHelpContext() const override { return kHelp; }

    /// Find Name, Find Organization or Find Zip Code by the order; Find Date for the follow-up order.
    std::optional<StringId> FindItemLabel() const override;
    bool CanFind() const override;
    void CmFind() override;
    /// Positions the pane at the first entry whose sort field reaches the text. With no such entry the pane
    /// shows the end of its list.
    void FindBySortKey(const std::string& text);

    QString GetFieldName(FieldCode field) const override;

protected:
    std::vector<ListColumn> Columns(const ListColumnMetrics& metrics) const override;
    /// Sorting by zip code shows the addresses too (WithOrder).
    std::uint32_t WithOrder(std::uint32_t flags, const ListOrder& order) const override;
};

/// Makes an Address Book for the frame; null when it cannot be made (ErrorCode says why). The title says
/// which order it shows.
TViewWindow* MakePeopleView(const QString& title);

}  // namespace qv
