#pragma once

#include "search/SearchPrompts.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace qv {

class TDatabaseSession;
class TWordSearchProgress;

/// The dialogs of the Search menu, over the window that the frame gives: Search by Word and its progress,
/// by Priority and by Entry Type, and the category and assignee searches of whocat/.
class TDialogSearchPrompts : public TSearchPrompts {
public:
    explicit TDialogSearchPrompts(QWidget* parent, TDatabaseSession& session);
    ~TDialogSearchPrompts() override;

    std::optional<WordCriterion> AskWords(const std::optional<WordCriterion>& present) override;
    std::optional<Criterion<CategorySet>> AskCategories(const Criterion<CategorySet>& present) override;
    std::optional<Criterion<AssigneeSet>> AskAssignees(const Criterion<AssigneeSet>& present) override;
    std::optional<PriorityRange> AskPriorities(const PriorityRange& present) override;
    std::optional<TypeMask> AskTypes(TypeMask present, bool offerMessages) override;

    /// The first call opens the progress window, which EndWordProgress closes.
    bool ShowWordProgress(const WordCriterion& words, int done, int total) override;
    void EndWordProgress() override;

private:
    QPointer<QWidget> parent_;
    TDatabaseSession& session_;
    std::unique_ptr<TWordSearchProgress> progress_;
};

}  // namespace qv
