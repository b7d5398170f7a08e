#pragma once

#include "platform/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class Duplicates { Allow, Skip };

/// A settings file with a current section and a current list. Make one for a piece of work and drop it
/// afterwards: the file is read again only when it has changed, and every change is stored at once.
///
/// Sections and keys are found without regard to case. A read that fails leaves the caller's variable as it
/// was, so set the default first and read over it. Nothing is shown to the user. ErrorCode says why:
///  - RecordNotFound: no such section or item, or a value that is missing, empty or of another form
///  - Internal: no file, no current section or no current list
///  - InternalCorruption: a name or value that the file cannot hold, such as one with a line break
///  - ReadFailed, WriteFailed: the file is as it was
class TProfile {
public:
    TProfile() = default;

    /// The file need not exist: the first write creates it.
    explicit TProfile(std::string path) : path_(std::move(path)) {}

    /// QVDESK.INI, which all users of a system share. It lies beside the open database's user-definition
    /// file, or while none is open beside the workstation's.
    static TProfile OpenProgramProfile();
    static std::optional<std::string> BuildProgramFileName();

    /// WIN.INI, this account's settings for this machine.
    static TProfile OpenWorkstationProfile();

    const std::string& FileName() const { return path_; }
    void SetFileName(std::string path) { path_ = std::move(path); }

    /// SetFileName for a file that must exist.
    bool OpenFile(std::string path);

    /// Forgets the name too.
    bool DeleteFile();

    /// Makes current a section that has at least one key.
    bool OpenSection(std::string_view name);

    /// Makes current a section that need not exist: the first write creates it.
    void SetSection(std::string_view name) { section_ = name; }

    /// Error::AccessFailure while another section is attached to it. Afterwards none is current.
    bool DeleteSection();
    bool DeleteKey(std::string_view key);

    bool ReadString(std::string_view key, std::string& value, std::size_t limit = std::string::npos) const;
    bool ReadLong(std::string_view key, std::int32_t& value) const;
    bool ReadBool(std::string_view key, bool& value) const;

    /// The low 16 bits of the number.
    bool ReadInt(std::string_view key, std::uint16_t& value) const;

    /// When the key is there but its list is short or malformed, this fails with what it could read in
    /// `bytes` and zeros for the rest.
    bool ReadBytes(std::string_view key, ByteSpan bytes) const;

    /// The key "Owner" is refused: it belongs to AttachSection and ReleaseSection.
    bool WriteString(std::string_view key, std::string_view value);
    bool WriteLong(std::string_view key, std::int32_t value);
    bool WriteBool(std::string_view key, bool value);

    /// The low 16 bits, as a signed number.
    bool WriteInt(std::string_view key, int value);
    bool WriteBytes(std::string_view key, ByteView bytes);

    /// A whole list in one write. The current list is not affected.
    bool WriteList(std::string_view key, const std::vector<std::string>& items);

    /// Both make the key's list the current one. NewList starts it empty and writes nothing yet.
    bool ReadList(std::string_view key);
    bool NewList(std::string_view key);

    /// An empty item ends a list.
    std::optional<std::string> NextListItem();
    std::optional<std::string> NthListItem(std::size_t n) const;
    void RewindList();

    /// Each writes the current list, which stays as it was when that fails. Items are compared exactly.
    bool AddListItem(std::string_view item, Duplicates duplicates = Duplicates::Allow);
    bool InsertListItem(std::string_view item, Duplicates duplicates = Duplicates::Allow);
    bool RemoveListItem(std::string_view item);

    /// Deletes the current list's key and forgets the list.
    bool DeleteCurrentKey();

    /// Note that the current section refers to another, or no longer does. The other must exist, and cannot
    /// be deleted until all have released it.
    bool AttachSection(std::string_view other);
    bool ReleaseSection(std::string_view other);

    /// The word followed by the first number from 0 that names no section with keys.
    std::optional<std::string> NewSectionName(std::string_view base) const;
    std::optional<std::string> NewReportSectionName() const { return NewSectionName("Report"); }
    std::optional<std::string> NewSearchSectionName() const { return NewSectionName("Search"); }
    std::optional<std::string> NewViewSectionName() const { return NewSectionName("View"); }

private:
    struct List {
        std::string key;
        std::vector<std::string> items;
        std::size_t cursor = 0;
    };
    enum class ListEnd { Front, Back };

    bool CheckFile() const;
    bool CheckSection() const;
    bool CheckList() const;
    bool PutListItem(std::string_view item, Duplicates duplicates, ListEnd end);
    bool StoreList(const std::vector<std::string>& items);

    std::string path_;
    std::string section_;
    std::optional<List> list_;
};

}  // namespace qv
