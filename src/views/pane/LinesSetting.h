#pragma once

#include <string_view>

namespace qv {

class TProfile;

/// The key under which a view's section keeps its panes' lines per entry.
inline constexpr std::string_view kLinesPerEntryKey = "LinesPerEntry";

/// Reads the key from the reader's open section: a count within the panes' range (TViewPane::kMinLines to
/// kMaxLines) replaces `lines`; a missing key or any other number leaves it.
void ReadLinesPerEntry(const TProfile& reader, int& lines);

/// Writes the key into the profile's current section. False, with the failure in ErrorCode, when it failed.
bool WriteLinesPerEntry(TProfile& profile, int lines);

}  // namespace qv
