// Reads the fuzzer's bytes as an intermediate file, as an import does: every section it names, every record
// and every field, and the values through the import's own readers of fields and of the recurrence block.
// The reader must neither crash nor hang, must never read outside a buffer, and must stop at a record it
// refuses; what the recurrence block gives must be something that the entry can have.

#include "entries/people/WhoCatLists.h"
#include "entries/recurrence/PatternCheck.h"
#include "storage/Text.h"
#include "transfer/ilif/IntelliLinkFile.h"
#include "transfer/ilink/ILinkFields.h"
#include "transfer/ilink/RecurrenceBlock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

using namespace qv;

namespace {

/// Stops the run, saying where, when the reader broke its contract.
void Check(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken at line %d\n", line);
        std::abort();
    }
}
#define Require(condition) Check((condition), __LINE__)

const std::string& ScratchFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/qvilifXXXXXX";
        const int descriptor = mkstemp(name);
        Require(descriptor >= 0);
        close(descriptor);
        return std::string(name);
    }();
    return path;
}

/// The names of the first sections, read here on their own so as not to lean on the reader; the import's
/// own names besides.
std::vector<std::string> NamesToTry(ByteView file)
{
    std::vector<std::string> names = {"Schedule", "Task", "Note", "Address"};
    for (std::size_t at = 16; at + 33 <= file.size() && names.size() < 8; at += 43) {
        const char* name = reinterpret_cast<const char*>(file.data() + at);
        names.emplace_back(name, strnlen(name, 32));
    }
    return names;
}

/// Takes the record as the import of a kind does: each text into a new entry, then the recurrence block and
/// its excluded dates.
void ApplyRecord(IlifFile& file, IlifSection& section, ByteView record,
                 const std::vector<IlifFieldDescriptor>& fields, ByteSpan value)
{
    static const TWhoCatLists lists;
    for (const EntryType type : {EntryType::Schedule, EntryType::Task, EntryType::Note, EntryType::Address}) {
        EntryBuffers entry;
        entry.header.SetType(type);
        for (const IlifFieldDescriptor& field : fields) {
            const EntryFieldCode code = FieldOfName(field.name);
            std::size_t got = 0;
            if (field.kind == IlifFieldKind::Binary || code == EntryFieldCode::None ||
                ILIFGetField(file, section, record, field.name, value, got) != IlifStatus::Ok)
                continue;
            ApplyILinkField(lists, entry, code, AsText(value.first(got)));
        }
        FinishILinkFields(entry);

        // As the import reads it: a shorter value leaves the words after it zero, a longer one is none.
        Bytes words(RecurrenceBlock::kStoredSize);
        std::size_t got = 0;
        if (ILIFGetField(file, section, record, kRepBasicField, words, got) != IlifStatus::Ok)
            continue;
        const auto block = RecurrenceBlock::Unpack(words);
        Require(block.has_value());
        if (const auto recurrence = ReadRecurrenceBlock(*block, type)) {
            Require(recurrence->info.first <= recurrence->info.last);
            Require(recurrence->spanDays == 0 || (type == EntryType::Schedule && recurrence->spanDays >= 2));
            Require(recurrence->spanDays != 0 || IsValidRepeatPattern(recurrence->info.pattern));
        }
        if (ILIFGetField(file, section, record, kRepExclField, value, got) == IlifStatus::Ok)
            Require(
                UnpackExclusions(value.first(got), block->words[RecurrenceBlock::kExclusionCount]).size() <=
                RecurrenceBlock::kMaxExclusions);
    }
}

void ReadSection(IlifFile& file, IlifSection& section, std::size_t bufferSize)
{
    const std::int32_t count = ILIFRecordCount(file, section);
    Require(count >= 0 && count <= 0xFFFF);
    const std::vector<IlifFieldDescriptor> fields = ILIFFields(section);
    Bytes record(bufferSize);
    std::array<std::uint8_t, 64> small{};
    Bytes large(28000);
    std::int32_t read = 0;
    for (;;) {
        const IlifStatus status = ILIFReadRecord(file, section, record);
        if (status != IlifStatus::Ok) {
            // A record that was refused is refused again, and no further one is handed out.
            Require(ILIFReadRecord(file, section, record) == status);
            return;
        }
        Require(++read <= count);
        for (const IlifFieldDescriptor& field : fields) {
            // A name that two fields share names the first of them.
            const bool isText = std::find_if(fields.begin(), fields.end(), [&](const IlifFieldDescriptor& f) {
                                    return StrCmpI(f.name, field.name) == 0;
                                })->kind != IlifFieldKind::Binary;
            for (const ByteSpan destination : {ByteSpan(small), ByteSpan(large)}) {
                std::size_t got = 0;
                const IlifStatus taken = ILIFGetField(file, section, record, field.name, destination, got);
                Require(got <= destination.size());
                if (taken == IlifStatus::Ok && isText)
                    Require(got < destination.size() && destination[got] == 0);
            }
        }
        ApplyRecord(file, section, record, fields, large);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The magic is put in front of an input that lacks it, so that every input reaches the sections.
    constexpr std::string_view kMagic = "ILINTFIL";
    Bytes bytes;
    if (size < kMagic.size() || std::memcmp(data, kMagic.data(), kMagic.size()) != 0)
        bytes.assign(kMagic.begin(), kMagic.end());
    bytes.insert(bytes.end(), data, data + size);
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    IlifFile file;
    std::uint16_t count = 0;
    if (ILIFOpen(file, 0, ScratchFile(), IlifMode::Read, count) != IlifStatus::Ok) {
        Require(!file.IsOpen());
        return 0;
    }
    // Small buffers find records that do not fit; the import's buffer finds the rest.
    const std::size_t bufferSize = bytes.back() % 2 == 0 ? 48 : 65535;
    for (const std::string& name : NamesToTry(bytes))
        if (IlifSection* section = ILIFFindSection(file, name))
            ReadSection(file, *section, bufferSize);
    ILIFClose(file);
    return 0;
}
