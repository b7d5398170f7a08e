#pragma once

#include "storage/UndoLog.h"
#include "storage/keyindex/KeyTree.h"
#include "storage/storfmgr/Records.h"

#include <vector>

namespace qv {

/// One insertion or removal. It is worked out in memory and then written as a whole; when it fails or goes
/// out of scope uncommitted, the stored index says what it said before. The caller holds the write lock.
class TTreeChange {
public:
    explicit TTreeChange(TKeyTree& tree);

    KeyIndexHeader& Header() { return header_; }

    /// Takes the lowest free id and a record for it. Error::WriteFailed when there is none left of either.
    std::optional<PageId> NewPageId();

    /// `before` is the page as it is stored: an empty one for a new page.
    void WritePage(PageId id, const TKeyPage& before, TKeyPage after);
    void FreePage(PageId id, const TKeyPage& before);

    /// Notes for the leaf map which page has the entry's key now: kNoPage when it is gone.
    void MoveEntry(RecordId entry, PageId page) { moves_.push_back({entry, page}); }
    void MoveEntries(const TKeyPage& source, int first, int last, PageId page);

    /// Writes the pages, the leaf map and the header, and hands the result to the tree. After a failure the
    /// tree has to be loaded again.
    [[nodiscard]] bool Commit();

private:
    struct Move {
        RecordId entry;
        PageId page;
    };

    struct Page {
        PageId id;
        TKeyPage content;
    };

    struct RecordWrite {
        RecordId record;
        RecordTypeCode type;
        Bytes before;  ///< empty for a new record
        Bytes after;
        std::optional<std::size_t> onlyByte;  ///< the offset, when one byte written in place will do

        bool Shrinks() const { return after.size() < before.size(); }
    };

    std::optional<ShortId> NewRecord(RecordTypeCode type, Allocation allocation);
    bool UpdateLeafMap();
    bool UpdateLeafMapRecord(std::size_t number);
    void UpdateHeader();
    bool WriteRecords();
    bool Write(const RecordWrite& write);
    bool DeleteFreedPages();

    void RestoreFreedPage(const Page& page);
    void RestoreHeader();

    TKeyTree& tree_;
    TDatabase& database_;
    KeyIndexHeader header_;
    KeyIndexHeader fallback_;  ///< describes the records once they are put back
    std::vector<Page> written_;
    std::vector<Page> freed_;
    std::vector<Move> moves_;
    std::vector<RecordWrite> writes_;
    TUndoLog undo_;  ///< last, because its steps use the members above
};

}  // namespace qv
