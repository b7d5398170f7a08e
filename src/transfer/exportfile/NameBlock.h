#pragma once

#include "entries/people/Members.h"
#include "entries/people/WhoCatBitmap.h"
#include "platform/Bytes.h"
#include "transfer/exportfile/ExportFileLayout.h"

#include <array>
#include <cstdint>
#include <string>

namespace qv {

/// The names of an export file: its assignee and category lists with their group rows, the exporting
/// database's users table and the exporting member. Names are in ANSI. Asking about an item or a slot beyond
/// a list's capacity gives an empty name and changes nothing, so that numbers read from a file can be passed
/// in as they are.
class ExportNameTables {
public:
    ByteSpan Bytes() { return bytes_; }
    ByteView Bytes() const { return bytes_; }

    std::uint16_t ExportingMember() const;
    void SetExportingMember(std::uint16_t member);

    /// Up to 12 characters; empty for an unused item.
    std::string Name(WhoCatKind kind, int item) const;
    void SetName(WhoCatKind kind, int item, std::string_view name);
    void BlankName(WhoCatKind kind, int item);

    /// A group's member bits: bit n is name n of the partner list. Empty for a name list.
    ByteView GroupRow(WhoCatKind groupKind, int group) const;
    ByteSpan GroupRow(WhoCatKind groupKind, int group);

    /// Of shared assignee names and groups only.
    bool IsResource(WhoCatKind kind, int item) const;
    void SetResource(WhoCatKind kind, int item, bool on);

    /// In bytes, of the description table of a list.
    std::uint16_t DescriptionSize(WhoCatKind kind) const;
    void SetDescriptionSize(WhoCatKind kind, std::uint16_t size);
    /// Where the kind's description table starts in the file.
    std::int64_t DescriptionOffset(WhoCatKind kind) const;
    /// Where the entry frames start: after the eight tables, summed in 64 bits so that long descriptions
    /// cannot wrap it.
    std::int64_t EntryAreaOffset() const;

    // The exporting database's users table.
    /// Up to 8 characters; empty for an unused slot or one beyond the table.
    std::string UserName(int slot) const;
    void BlankUserName(int slot);
    std::uint16_t UserOrderWord(int slot) const;
    std::uint16_t UserMemberNumber(int slot) const;
    ByteView UsersTableImage() const;
    ByteSpan UsersTableImage();

    /// The slot of the file's users table whose member number is `member`; `member` itself when none is.
    int ExportSlotOfMember(MemberNumber member) const;

private:
    std::array<std::uint8_t, exportfile::kNameBlockSize> bytes_{};
};

}  // namespace qv
