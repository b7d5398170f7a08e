#pragma once

#include "entries/DatabaseSession.h"
#include "search/words/WordDirectory.h"
#include "search/words/WordIndexFile.h"

namespace qv {

enum class WordIndexMode {
    Indexer,  ///< keeps everyone else out; waits for them or fails, as gLockMode says
    Search,   ///< keeps indexers out, and asks one that is at work to stop
};

enum class WordMatch { WholeWord, Beginning };

/// The entries that have come to contain a word, and those that no longer do.
struct WordPostings {
    std::vector<RecordId> added;
    std::vector<RecordId> removed;
};

/// The word index of the open database, locked for the life of the object. Words are compared byte for byte,
/// so pass them in lower case.
///
/// A change is in the files when its call returns. Its writes come in such an order that, if one fails or the
/// program is killed, every word that was indexed can still be found.
class TWordIndex {
public:
    /// Test it before use. When it is false, ErrorCode is RecordNotFound if the database has no index,
    /// LockFailed if another user has it, and InternalCorruption if this program has it open already.
    TWordIndex(TDatabaseSession& session, WordIndexMode mode);
    TWordIndex(const TWordIndex&) = delete;
    TWordIndex& operator=(const TWordIndex&) = delete;
    ~TWordIndex();

    explicit operator bool() const { return locked_; }

    /// Closes early, to learn whether the last flush worked.
    bool Close();

    /// The entries that contain the word, or any word that begins with it.
    std::optional<TEntryBitmap> Lookup(std::string_view word, WordMatch match);

    /// For the indexer. Doing it twice is harmless, and writes nothing. Error::RecordNotFound when the index
    /// has no room for a new word.
    [[nodiscard]] bool ChangeEntries(std::string_view word, const WordPostings& postings);

private:
    using Words = std::vector<IndexedWord>;

    bool Open(TDatabaseSession& session);

    // A position counts pages in the order of the directory.
    const WordPage* ReadPage(std::size_t position);
    std::optional<std::size_t> FindPosition(std::string_view word);
    std::optional<Words> FindWord(std::string_view word);
    std::optional<Words> FindBeginning(std::string_view beginning);
    std::optional<TEntryBitmap> ReadEntries(RecordId entrySet);

    bool RewriteSet(const IndexedWord& word, ByteView image);
    bool WriteNewSet(std::string_view word, ByteView image);
    bool PutWord(IndexedWord word);
    bool MakeRoom(std::size_t position, WordPage page);
    bool AddPage(std::size_t position, const WordPage& page);
    bool StorePage(std::size_t position, WordPage page);

    TDatabase& database_;
    WordIndexMode mode_;
    bool locked_ = false;
    WordDirectory directory_;
    TWordIndexFile file_;
};

}  // namespace qv
