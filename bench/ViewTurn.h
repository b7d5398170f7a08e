#pragma once

#include "Bench.h"
#include "LargeDatabase.h"

#include <QMdiArea>

#include <memory>

namespace qv {

class TViewWindow;

/// A view turns pages on a large database against a small one: each side opens the view on its database,
/// maximised on a desktop of 1024 by 768, and then times the turns. A benchmark names the view and its turn.
class TViewTurnBench : public TComparison {
public:
    /// The databases are copies of these cached samples; `today` is the clock's time on both.
    TViewTurnBench(const std::string& large, const std::string& small, PackedDateTime today);
    /// The team sample against its slice, today in the middle of the slice.
    TViewTurnBench();
    ~TViewTurnBench() override;

    void BeforeOurs() final { Show(large_); }
    void Ours() final { Turn(); }
    void BeforeReference() final { Show(small_); }
    void Reference() final { Turn(); }

protected:
    /// The view of gDatabase, or none when it could not open.
    virtual TViewWindow* MakeView() = 0;
    /// Brings the new view to its first page, untimed.
    virtual void Prepare() {}
    /// Turns the round's pages, painting each.
    virtual void Turn() = 0;

    template <class View>
    View& ViewAs() const
    {
        return static_cast<View&>(*view_);
    }

    /// Draws the whole view at once, and lets whatever the paint queued run.
    void Paint();

private:
    void Show(TSampleDatabase& database);

    struct TWidgets {
        TWidgets();
    } widgets_;
    TSampleDatabase large_;
    TSampleDatabase small_;
    PackedDateTime today_;
    QMdiArea desktop_;
    std::unique_ptr<TViewWindow> view_;
};

}  // namespace qv
