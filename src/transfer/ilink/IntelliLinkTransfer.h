#pragma once

#include "storage/EntryType.h"
#include "transfer/ilx/Translator.h"

#include <array>
#include <cstdint>
#include <string>

// Entries to and from other applications' files through the translator: for each kind, an intermediate file
// that the translator turns into the target file, or makes from the source file.
namespace qv {

class TDatabaseSession;
class TExportRun;
class TTransferProgress;
class TTransferPrompts;

/// The kinds in the order they are transferred: Schedule, Task, Note, Address.
inline constexpr std::array<EntryType, 4> kILinkKinds{EntryType::Schedule, EntryType::Task, EntryType::Note,
                                                      EntryType::Address};

/// Where a status came from, for its box.
enum class StatusSource : std::uint8_t { Translator, IntermediateFile };

/// What the user chose in the IntelliLink pane.
struct ILinkTarget {
    IlxApplication application;
    std::array<std::string, 4> files;  ///< by kILinkKinds; empty leaves the kind out when it has a default
    bool changeFieldMappings = false;
    std::uint8_t comPort = 2;
    bool ramCard = false;
};

/// Shows a status in the transfer's error box; 0 and the silent status show nothing.
void ReportTransferError(StatusSource source, std::int32_t status, EntryType type);

/// The ids of the target and of this program among the translator's applications; ilx::kNoQuorvane, after
/// its box, when either is missing.
std::int32_t FindILinkApps(TTranslator& translator, const std::string& target, std::uint16_t& targetId,
                           std::uint16_t& ownId);

/// Sets the sections of the kind, asking through the prompts when the translator offers several.
std::int32_t ChooseILinkSections(TTranslator& translator, TTransferPrompts& prompts, bool forImport,
                                 EntryType type);

/// The whole export of the run's set to the target, kind by kind, inside one translator session. False when
/// a kind failed; its box has been shown.
bool RunILinkExport(TExportRun& run, TTranslator& translator, TTransferPrompts& prompts,
                    const ILinkTarget& target);
/// The whole import from the target's files, kind by kind, inside one translator session.
bool RunILinkImport(TDatabaseSession& session, TTransferProgress& progress, TTransferPrompts& prompts,
                    TTranslator& translator, const ILinkTarget& target);

// One kind each, within a session that is open.
std::int32_t ExportIntelliLink(TExportRun& run, TTranslator& translator, TTransferPrompts& prompts,
                               const ILinkTarget& target, EntryType type);
std::int32_t ImportIntelliLink(TDatabaseSession& session, TTransferProgress& progress,
                               TTransferPrompts& prompts, TTranslator& translator, const ILinkTarget& target,
                               EntryType type);

}  // namespace qv
