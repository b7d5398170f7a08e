#include "search/ViewSearch.h"

#include "search/SavedSearch.h"
#include "search/whocat/Defaults.h"
#include "storage/Error.h"
#include "storage/settings/UserProfileFile.h"

namespace qv {

WhoCatCriteria GetDefaultCriteria(const TDatabaseSession& session)
{
    WhoCatCriteria criteria;
    criteria.assignees.selection = session.member.defaultSearch.assignees;
    criteria.categories.selection = GetDefaultSearchCategories(session);
    return criteria;
}

TViewSearch::TViewSearch(TDatabaseSession& session)
    : wordResult(session), assigneeResult(session), categoryResult(session), session_(session)
{
}

bool TViewSearch::CopyFrom(const TViewSearch& source)
{
    criteria.priorities = source.criteria.priorities;
    criteria.whoCat = source.criteria.whoCat;
    criteria.words = source.criteria.words;
    if (!source.wordResult.Exists()) {
        ReleaseWordResult();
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

bool TViewSearch::SaveSettings(std::string_view section) const
{
    TUserProfileFile profile;
    profile.SetSection(section);
    if (WriteSavedSearch(profile, session_.header.databaseId, criteria))
        return true;
    const TKeepError keep;
    profile.DeleteSection();
    return false;
}

bool TViewSearch::LoadSettings(std::string_view section, TSearchRunner& runner)
{
    TUserProfileFile profile;
    if (profile.FileName().empty())
        return Fail(Error::Internal);
    profile.SetSection(section);
    if (IsSearchOfOtherDatabase(profile, session_.header.databaseId))
        return true;

    SearchCriteria saved = criteria;
    const auto parses = [&runner](const WordCriterion& words) { return runner.Parses(words); };
    if (ReadSavedSearch(profile, session_.lists.Existing(), parses, saved)) {
        gLastSearch = std::move(saved);
        runner.ApplyLastSearch();
    }
    gLastSearch.reset();
    return true;
}

}  // namespace qv
