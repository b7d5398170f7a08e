#pragma once

#include "printing/ReportPrinter.h"
#include "support/Entries.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"
#include "support/printing/TestPrintDevice.h"

#include <optional>
#include <string>
#include <vector>

// A database of Address entries, a job on it and the test printer, for the printers of addresses.

namespace qv::test {

/// The texts of a sheet in the order drawn.
inline std::vector<draw::Text> TextsOf(const Sheet& sheet)
{
    std::vector<draw::Text> texts;
    for (const DrawOp& op : sheet.ops) {
        if (const auto* text = std::get_if<draw::Text>(&op))
            texts.push_back(*text);
    }
    return texts;
}

/// The font in which `word` was drawn: the last one set before it, or the default font when none was; nothing
/// when the word is not on the sheet.
inline std::optional<PrintFont> FontOf(const Sheet& sheet, std::string_view word)
{
    PrintFont font;
    for (const DrawOp& op : sheet.ops) {
        if (const auto* set = std::get_if<draw::SetFont>(&op))
            font = set->font;
        else if (const auto* text = std::get_if<draw::Text>(&op); text != nullptr && text->text == word)
            return font;
    }
    return std::nullopt;
}

inline std::vector<std::string> WordsOf(const Sheet& sheet)
{
    std::vector<std::string> words;
    for (const draw::Text& text : TextsOf(sheet))
        words.push_back(text.text);
    return words;
}

template <class Op>
std::vector<Op> OpsOf(const Sheet& sheet)
{
    std::vector<Op> ops;
    for (const DrawOp& op : sheet.ops) {
        if (const auto* found = std::get_if<Op>(&op))
            ops.push_back(*found);
    }
    return ops;
}

/// The first text that is `word`, or none.
inline std::optional<draw::Text> FindText(const Sheet& sheet, std::string_view word)
{
    for (const draw::Text& text : TextsOf(sheet)) {
        if (text.text == word)
            return text;
    }
    return std::nullopt;
}

class TAddressReportTest : public TSandbox {
protected:
    void SetUp() override
    {
        station_.emplace(directory_);
        ASSERT_TRUE(station_->CreateSingleUser());
        job_.emplace(gDatabase);
        job_->font.points = 10;  // a line is 40 high, a character 20 wide
    }

    void TearDown() override
    {
        job_.reset();
        station_.reset();
    }

    /// An Address entry named "First Last" unless the edit says otherwise.
    RecordId AddAddress(std::string_view first, std::string_view last,
                        const std::function<void(Address&)>& edit = {}, PackedDateTime date = {},
                        std::string_view text = {})
    {
        const RecordId record = AddEntry(EntryType::Address, text, [&](EntryBuffers& buffers) {
            buffers.address = EmptyAddress();
            if (!first.empty())
                buffers.address.first = first;
            if (!last.empty())
                buffers.address.last = last;
            if (edit)
                edit(buffers.address);
            buffers.header.mainDate = date;
        });
        EXPECT_NE(record, 0U);
        return record;
    }

    /// Measures the page as the run and the preview do, and runs the printer.
    static int Run(TReportPrinter& printer)
    {
        if (!printer.ResetMapping() || !printer.MeasurePage())
            return kRunFailed;
        return printer.Run();
    }

    PrintJob& Job() { return *job_; }

    std::optional<TWorkstation> station_;
    std::optional<PrintJob> job_;
    TTestPrintDevice device_;
};

}  // namespace qv::test
