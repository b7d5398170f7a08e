#pragma once

#include "entries/DatabaseSession.h"
#include "transfer/exportfile/NameBlock.h"

#include <string>
#include <vector>

namespace qv {

/// An export file put together by hand, byte by byte, from entries of the open database as they are
/// stored, so that a test can give the import exactly the file that shows a fault.
class TExportFileMaker {
public:
    /// With the names of the session's lists, its users table and the current member as the exporter.
    explicit TExportFileMaker(TDatabaseSession& session);

    /// A frame of the stored entry, with its repeat key and occurrence list when it has them.
    Bytes FrameOf(RecordId record) const;
    void AddEntry(RecordId record) { frames.push_back(FrameOf(record)); }

    /// Puts a user into slot s of the file's users table, and into its name order at index s: for slots
    /// beyond those of the database, whose words the copied order holds.
    void SetUser(int slot, std::string_view name, std::uint16_t member);

    /// The description table of a list: its texts, each ended by a NUL.
    void SetDescriptions(WhoCatKind kind, const std::vector<std::string>& texts);

    Bytes Build() const;
    /// Builds the file into the path and gives the path.
    std::string Write(const std::string& path) const;

    std::uint16_t version = 2;
    std::optional<std::uint16_t> frameCount;  ///< nothing: the number of frames
    ExportNameTables names;
    std::vector<Bytes> frames;
    Bytes tail;                           ///< after the frames, such as a cut-off one
    std::optional<std::size_t> cutAfter;  ///< the file ends there

private:
    TDatabaseSession& session_;
    std::array<Bytes, 8> descriptions_;
};

/// The u16 at an offset of a frame.
void PutU16(Bytes& bytes, std::size_t offset, std::uint16_t value);

}  // namespace qv
