#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace qv {

/// Hands the events of the widgets it is installed on to a view's own filter first. It is a child of the
/// view, and a view that must not see the events of its children's destruction deletes it beforehand.
class TEventHook : public QObject {
public:
    /// True when the filter took the event.
    using Filter = std::function<bool(QObject* watched, QEvent* event)>;

    TEventHook(QObject& owner, Filter filter) : QObject(&owner), filter_(std::move(filter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return filter_(watched, event); }

private:
    Filter filter_;
};

}  // namespace qv
