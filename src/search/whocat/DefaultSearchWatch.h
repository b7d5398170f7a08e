#pragma once

#include "entries/people/WhoCatBitmap.h"

namespace qv {

class TDatabaseSession;

/// Remembers the member's default search as a dialog opens. When the dialog has changed it, Conclude brings
/// the member's stored default results up to date (categories first) and has every open view compute its
/// search again.
class TDefaultSearchWatch {
public:
    explicit TDefaultSearchWatch(TDatabaseSession& session);

    bool CategoriesChanged() const;
    bool AssigneesChanged() const;

    /// True when anything was recomputed.
    bool Conclude();

    const AssigneeSet& AssigneesAtStart() const { return assignees_; }
    const CategorySet& CategoriesAtStart() const { return categories_; }

private:
    TDatabaseSession& session_;
    AssigneeSet assignees_;
    CategorySet categories_;  ///< as stored: the categories that it leaves out
};

}  // namespace qv
