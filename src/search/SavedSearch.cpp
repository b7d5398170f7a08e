/*
 * Translates a search to and from the keys of a settings section. Writing skips criteria that are
 * at their defaults, and reading replaces only those with sound keys, so what the caller passes in
 * shows through the gaps. The section is stamped with its database's number, but ReadSavedSearch
 * does not check it: ask IsSearchOfOtherDatabase first.
 */
#include "search/SavedSearch.h"

#include "storage/Error.h"
#include "storage/Layout.h"
#include "storage/settings/UserProfileFile.h"

namespace qv {
namespace {

struct SelectionKeys {
    std::string_view combine;
    std::string_view selection;
};

constexpr std::string_view kDatabaseKey = "DBID";
constexpr SelectionKeys kAssigneeKeys{"WhoType", "Who"};
constexpr SelectionKeys kCategoryKeys{"CatType", "Category"};
constexpr std::string_view kKeywordKey = "Keyword";
constexpr std::string_view kWholeWordsKey = "KeywordIsWholeWordSearch";
// The keys are named by rank and the bounds by number, and a larger number is a lower priority. A
// range from 1 to 2 is written as LowPri = 2 and HighPri = 1.
constexpr std::string_view kUpperBoundKey = "LowPri";
constexpr std::string_view kLowerBoundKey = "HighPri";
constexpr std::string_view kTypesKey = "Type";

// Stands for the open side of a range with one bound, so that the two keys are written as a pair.
constexpr int kNoBound = -1;

template <class Set>
bool WriteSelection(TProfile& profile, SelectionKeys keys, const Criterion<Set>& criterion)
{
    // The operator is stored as its number, so renumbering SetOperator would change the meaning of
    // sections already saved.
    return !criterion.isExplicit || (profile.WriteInt(keys.combine, static_cast<int>(criterion.combine)) &&
                                     profile.WriteBytes(keys.selection, Encode(criterion.selection)));
}

bool WriteWords(TProfile& profile, const std::optional<WordCriterion>& words)
{
    // The file holds the opposite of partialWords, and ReadWords turns it back.
    return !words || (profile.WriteString(kKeywordKey, words->keyword) &&
                      profile.WriteBool(kWholeWordsKey, !words->partialWords));
}

bool WritePriorities(TProfile& profile, const PriorityRange& range)
{
    return range.IsOpen() || (profile.WriteInt(kUpperBoundKey, range.upper ? *range.upper : kNoBound) &&
                              profile.WriteInt(kLowerBoundKey, range.lower ? *range.lower : kNoBound));
}

template <class Set>
bool ReadSelection(const TProfile& profile, SelectionKeys keys, const Set& existing,
                   Criterion<Set>& criterion)
{
    std::uint16_t combine = 0;
    StoredImage<Set> selection;
    // Both keys must be readable, and the operator is checked before it is cast to the
    // enumeration. On failure the criterion keeps its old value.
    if (!profile.ReadInt(keys.combine, combine) || combine > static_cast<int>(SetOperator::NoneOf) ||
        !profile.ReadBytes(keys.selection, selection))
        return false;
    // With 1, 4 and 9 saved and only 1, 4 and 7 existing, 1 and 4 remain. The criterion becomes
    // explicit even when nothing remains.
    BitSetOp(selection, Encode(existing), BitOp::And);
    criterion = {true, static_cast<SetOperator>(combine), *Decode<Set>(selection)};
    return true;
}

std::optional<WordCriterion> ReadWords(const TProfile& profile)
{
    WordCriterion words;
    if (!profile.ReadString(kKeywordKey, words.keyword, WordCriterion::kMaxKeywordLength))
        return std::nullopt;
    bool wholeWords = false;
    // The result is ignored because a missing flag does not spoil the keyword.
    profile.ReadBool(kWholeWordsKey, wholeWords);
    words.partialWords = !wholeWords;
    return words;
}

std::optional<std::uint8_t> ReadPriority(const TProfile& profile, std::string_view key)
{
    std::uint16_t priority = 0;
    // Checked at full width, since 257 would become 1 once it is narrowed to a byte.
    if (!profile.ReadInt(key, priority) || (priority > kLowPriority && priority != kNoPriority))
        return std::nullopt;
    return static_cast<std::uint8_t>(priority);
}

}  // namespace

bool WriteSavedSearch(TProfile& profile, std::uint32_t databaseId, const SearchCriteria& criteria)
{
    // Stops at the first failure and leaves the keys written so far, so the caller has to remove
    // the section, as TViewSearch::SaveSettings does.
    return profile.WriteLong(kDatabaseKey, static_cast<std::int32_t>(databaseId)) &&
           WriteSelection(profile, kAssigneeKeys, criteria.whoCat.assignees) &&
           WriteSelection(profile, kCategoryKeys, criteria.whoCat.categories) &&
           WriteWords(profile, criteria.words) && WritePriorities(profile, criteria.priorities) &&
           (criteria.types == kAllTypes || profile.WriteInt(kTypesKey, criteria.types));
}

bool IsSearchOfOtherDatabase(const TProfile& profile, std::uint32_t databaseId)
{
    const TKeepError keep;
    std::int32_t named = 0;
    // A section without a number is not taken for another database's. The cast undoes the one made
    // when writing, so a number above 0x7FFFFFFF, stored as a negative one, still compares equal.
    return profile.ReadLong(kDatabaseKey, named) && static_cast<std::uint32_t>(named) != databaseId;
}

bool ReadSavedSearch(const TProfile& profile, const WhoCatBitmap& existing,
                     const std::function<bool(const WordCriterion&)>& parses, SearchCriteria& criteria)
{
    const TKeepError keep;
    bool taken = ReadSelection(profile, kAssigneeKeys, existing.assignees, criteria.whoCat.assignees);
    // `|=` does not short-circuit, so the categories are read even when the assignees were taken.
    taken |= ReadSelection(profile, kCategoryKeys, existing.categories, criteria.whoCat.categories);

    // A keyword that the caller's parser rejects leaves the present words in place.
    if (const auto words = ReadWords(profile); words && parses(*words)) {
        criteria.words = words;
        taken = true;
    }
    const PriorityRange range{ReadPriority(profile, kLowerBoundKey), ReadPriority(profile, kUpperBoundKey)};
    if (range.lower && range.upper) {
        criteria.priorities = range;
        taken = true;
    }
    if (std::uint16_t types = 0; profile.ReadInt(kTypesKey, types)) {
        criteria.types = static_cast<TypeMask>(types);
        taken = true;
    }
    return taken;
}

bool DeleteSavedSearch(std::string_view section)
{
    const TErrorScope scope;
    TUserProfileFile profile;
    if (profile.OpenSection(section))
        return profile.DeleteSection();
    // An absent section is turned into success here. Any other error stays in ErrorCode and makes
    // the result false.
    if (ErrorCode == Error::RecordNotFound)
        ErrorCode = Error::None;
    return ErrorCode == Error::None;
}

}  // namespace qv
