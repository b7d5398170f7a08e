/*
 * Copies, drops, saves and loads the state of a view's search. The word criterion and its result
 * are dropped together, so that no criterion is claimed without its set. Loading passes the
 * criteria through gLastSearch, from where ApplyLast or the view's own command picks them up.
 */
#include "search/ViewSearch.h"

#include "search/SavedSearch.h"
#include "search/words/WordSearch.h"
#include "storage/Error.h"
#include "storage/settings/UserProfileFile.h"

namespace qv {

TViewSearch::TViewSearch(TDatabaseSession& session)
    : wordResult(session), assigneeResult(session), categoryResult(session), session_(session)
{
}

bool TViewSearch::CopyFrom(const TViewSearch& source)
{
    criteria.priorities = source.criteria.priorities;
    criteria.whoCat = source.criteria.whoCat;
    criteria.words = source.criteria.words;
    // These sets belong to the old criteria. Without them the next Apply evaluates explicit
    // selections afresh, so only the word result is worth copying.
    ReleaseWhoCatResults();
    if (!source.wordResult.Exists()) {
        wordResult.Release();
        return true;
    }
    if (const auto entries = source.wordResult.Read(); entries && wordResult.Store(*entries))
        return true;
    ReleaseWordResult();
    return false;
}

void TViewSearch::ReleaseWordResult()
{
    criteria.words.reset();
    wordResult.Release();
}

void TViewSearch::AbandonWords()
{
    ReleaseWordResult();
    session_.services.frame->UpdateSearchMenu();
}

void TViewSearch::ReleaseWhoCatResults()
{
    assigneeResult.Release();
    categoryResult.Release();
}

bool TViewSearch::SaveSettings(std::string_view section) const
{
    TUserProfileFile profile;
    profile.SetSection(section);
    if (WriteSavedSearch(profile, session_.header.databaseId, criteria))
        return true;
    // Keeps the error of the failed write from being replaced by one from the deletion.
    const TKeepError keep;
    profile.DeleteSection();
    return false;
}

bool TViewSearch::LoadSettings(std::string_view section, const std::function<void()>& runLastSearch)
{
    TUserProfileFile profile;
    if (profile.FileName().empty())
        return Fail(Error::Internal);
    profile.SetSection(section);
    if (IsSearchOfOtherDatabase(profile, session_.header.databaseId))
        return true;

    // Starts from the present criteria, so those without sound keys in the section carry over
    // unchanged.
    SearchCriteria saved = criteria;
    const auto parses = [](const WordCriterion& words) {
        return TWordSearch::Parse(words, ParseMessages::Quiet).has_value();
    };
    if (ReadSavedSearch(profile, session_.lists.Existing(), parses, saved)) {
        gLastSearch = std::move(saved);
        if (runLastSearch)
            runLastSearch();
        else
            ApplyLast();
    }
    // The last search served only to hand over the criteria, so it is cleared once they have been
    // run.
    gLastSearch.reset();
    return true;
}

}  // namespace qv
