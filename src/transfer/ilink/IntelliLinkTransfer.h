#pragma once

#include "platform/Bytes.h"
#include "storage/EntryType.h"
#include "transfer/ilif/IntelliLinkFile.h"
#include "transfer/ilx/Translator.h"

#include <array>
#include <cstdint>
#include <string>

// Entries to and from other applications' files through the translator: for each kind, an intermediate file
// that the translator turns into the target file, or makes from the source file.
namespace qv {

class TDatabaseSession;
class TEntry;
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
    ILinkAppNode application;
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

/// The whole export of the run's set to the target, kind by kind, inside one translator session, with the
/// thermometer counting the entries that go out. False when a kind failed, and its box has been shown, or
/// when the user stopped it. Entries that could not be read are reported at the end.
bool RunILinkExport(TExportRun& run, TTranslator& translator, TTransferPrompts& prompts,
                    const ILinkTarget& target);
/// The whole import from the target's files, kind by kind, inside one translator session, flushing the
/// database once for every few dozen entries. False as for the export, and, after its box, for a user who may
/// not add entries to the database.
bool RunILinkImport(TDatabaseSession& session, TTransferProgress& progress, TTransferPrompts& prompts,
                    TTranslator& translator, const ILinkTarget& target);

// One kind each, within a session that is open: 0 when it is done or has nothing to do, -1 when the kinds
// after it are not to be transferred, because it failed (its box has been shown) or the user stopped it.
std::int32_t ExportIntelliLink(TExportRun& run, TTranslator& translator, TTransferPrompts& prompts,
                               const ILinkTarget& target, EntryType type);
std::int32_t ImportIntelliLink(TDatabaseSession& session, TTransferProgress& progress,
                               TTransferPrompts& prompts, TTranslator& translator, const ILinkTarget& target,
                               EntryType type);

/// Sets the working entry's recurrence, or its span, from the record's "_repBasic", and moves the entry and
/// its alarm field to the first day: 0, or -1 when the record has none that this entry can have; the entry
/// is then as it was. A value shorter than a block leaves the words after it zero.
std::int32_t ApplyILinkRecurrence(IlifFile& file, IlifSection& section, ByteView record, TEntry& entry);
/// Takes the dates of the record's "_repExcl" out of the saved series: 0, -1 when the record has none.
std::int32_t ApplyILinkExclusions(IlifFile& file, IlifSection& section, ByteView record, TEntry& entry);

}  // namespace qv
