/*
 * Writes small intermediate files for the import tests through the same ILIF calls a transfer
 * uses. The calls depend on their order: open, add the section, define its fields, then set up,
 * fill and write each record, and close the section before the file. An ASSERT that fails ends
 * WriteILinkSection but not the test that called it, which goes on with whatever was written.
 */
#include "SectionFile.h"

#include "transfer/FieldOrders.h"
#include "transfer/ilif/IntelliLinkFile.h"
#include "transfer/ilink/RecurrenceBlock.h"

#include <gtest/gtest.h>

namespace qv {

void WriteILinkSection(const std::string& path, EntryType type, const std::vector<ILinkRecord>& records,
                       std::size_t recordSize)
{
    IlifFile file;
    std::uint16_t sections = 1;
    ASSERT_EQ(ILIFOpen(file, 0, path, IlifMode::Create, sections), IlifStatus::Ok);
    const FieldList row = DefaultILinkOrders()[static_cast<std::size_t>(type)];
    // The row may have more slots than the type has fields, so this count bounds the loop. Two
    // more are declared to the section for the binary repetition fields defined after the text
    // ones.
    const std::size_t count = ILinkFieldCount(type);
    IlifSection* section =
        ILIFAddSection(file, TypeSectionName(type), static_cast<std::uint16_t>(count + 2), 1, 2);
    ASSERT_NE(section, nullptr);
    for (std::size_t slot = 0; slot < count; ++slot)
        ASSERT_EQ(ILIFDefineField(file, *section, FieldNameOf(row[slot]), 0, IlifFieldKind::Text),
                  IlifStatus::Ok);
    for (const std::string_view name : {kRepBasicField, kRepExclField})
        ASSERT_EQ(ILIFDefineField(file, *section, name, 0, IlifFieldKind::Binary), IlifStatus::Ok);
    for (const auto& fields : records) {
        // A fresh buffer for each record keeps values of the previous one out of fields that this
        // one does not name.
        Bytes record(recordSize);
        ASSERT_EQ(ILIFInitRecord(file, *section, record), IlifStatus::Ok);
        for (const auto& [name, value] : fields)
            ASSERT_EQ(ILIFSetField(file, *section, record, name, value), IlifStatus::Ok) << name;
        ASSERT_EQ(ILIFWriteRecord(file, *section, record), IlifStatus::Ok);
    }
    ASSERT_EQ(ILIFCloseSection(file, *section), IlifStatus::Ok);
    ASSERT_EQ(ILIFClose(file), IlifStatus::Ok);
}

Bytes TextValue(std::string_view text)
{
    // Copies the characters without a terminating zero.
    return Bytes(text.begin(), text.end());
}

}  // namespace qv
