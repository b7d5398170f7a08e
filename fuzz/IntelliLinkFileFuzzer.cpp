// Reads the fuzzer's bytes as an intermediate file, as an import does: every section it names, every record
// and every field. The reader must neither crash nor hang, must never read outside a buffer, and must stop
// at a record it refuses.

#include "transfer/ilif/IntelliLinkFile.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

using namespace qv;

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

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
            for (const ByteSpan destination : {ByteSpan(small), ByteSpan(large)}) {
                std::size_t got = 0;
                const IlifStatus taken = ILIFGetField(file, section, record, field.name, destination, got);
                Require(got <= destination.size());
                if (taken == IlifStatus::Ok && field.kind != IlifFieldKind::Binary)
                    Require(got < destination.size() && destination[got] == 0);
            }
        }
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
