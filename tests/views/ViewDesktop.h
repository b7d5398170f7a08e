#pragma once

#include "support/Workstation.h"
#include "views/pane/EntryBox.h"
#include "views/pane/ViewPane.h"
#include "views/tasks/TaskView.h"

#include <QMdiArea>
#include <QSize>

#include <vector>

// Views as the frame holds them: on a desktop of their own, over one of the database fixtures.

namespace qv {

/// The records of the stored entries that the pane shows now, top down, without reading it again.
inline std::vector<RecordId> ShownRecords(TViewPane& pane)
{
    std::vector<RecordId> records;
    for (const TEntryBox& box : pane.CurrentColumn()->boxes)
        if (!box.IsEmpty())
            records.push_back(box.record);
    return records;
}

/// A shown desktop over the database of `Database`, with the clock at kTestNow.
template <typename Database>
class TViewDesktopTest : public Database {
protected:
    explicit TViewDesktopTest(QSize size = {900, 700}) : size_(size) {}

    void SetUp() override
    {
        Database::SetUp();
        SetNow(kTestNow);
        desktop_.resize(size_);
        desktop_.show();
    }

    /// A Task List of the user's default search, shown on the desktop, which owns it.
    TTaskView* OpenTaskList()
    {
        auto* view = new TTaskView;
        desktop_.addSubWindow(view);
        view->resize(700, 500);
        view->show();
        return view;
    }

    QMdiArea desktop_;

private:
    QSize size_;
};

}  // namespace qv
