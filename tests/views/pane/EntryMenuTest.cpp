/*
 * Checks which commands the entry menu offers for a selection and which text the scroll bar's tip
 * shows for an index key. Neither test opens a database or a window: the facts and keys are built
 * by hand and run through a table of expected results. The keys are spelled out byte by byte, so
 * the second table also pins down how PositionTipText reads each kind of key.
 */
#include "views/pane/EntryMenu.h"

#include "entries/format/DateText.h"
#include "entries/format/NumberText.h"
#include "views/pane/IndexScrollBar.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

using enum CommandId;

// Flattens the menu: the commands of a popup follow the item that opens it, so one comparison
// covers content and order.
std::vector<CommandId> Commands(const EntryMenuFacts& facts)
{
    std::vector<CommandId> commands;
    for (const EntryMenuItem& item : EntryMenuItems(facts)) {
        commands.push_back(item.command);
        commands.insert(commands.end(), item.popup.begin(), item.popup.end());
    }
    return commands;
}

TEST(EntryMenu, OffersOnlyWhatFitsTheSelection)
{
    const struct {
        // Facts left out keep their defaults. The rows differ by rule: a lone schedule has no
        // FinishEntry, an address adds PhoneDialer, a message has no ChangeType, and two entries
        // lose DuplicateEntry and Copy.
        EntryMenuFacts facts;
        std::vector<CommandId> expected;
    } cases[] = {
        {{.selected = 0}, {}},
        {{.selected = 1, .schedules = 1},
         {ModifyEntry, DeleteEntry, DuplicateEntry, ChangeType, ChangeToNote, ChangeToAddress,
          ChangeToSchedule, ChangeToTask, Export, Copy}},
        {{.selected = 1, .addresses = 1, .networkDatabase = true},
         {ModifyEntry, DeleteEntry, FinishEntry, DuplicateEntry, ChangeType, ChangeToNote, ChangeToAddress,
          ChangeToSchedule, ChangeToTask, ChangeToMessage, Export, PhoneDialer, Copy}},
        {{.selected = 1, .notes = 1, .notebookByPosition = true},
         {ModifyEntry, DeleteEntry, FinishEntry, PositionNote, DuplicateEntry, ChangeType, ChangeToNote,
          ChangeToAddress, ChangeToSchedule, ChangeToTask, Export, Copy}},
        {{.selected = 1, .messages = 1, .networkDatabase = true},
         {ModifyEntry, DeleteEntry, FinishEntry, DuplicateEntry, Export, Copy}},
        {{.selected = 2, .schedules = 1, .addresses = 1, .notebookByPosition = true},
         {ModifyEntry, DeleteEntry, FinishEntry, Export}},
    };
    for (const auto& [facts, expected] : cases)
        EXPECT_EQ(Commands(facts), expected) << facts.selected << " selected";
}

// Bytes not given stay zero. The list must not be longer than the key, as std::copy does not
// check.
IndexKey Key(std::initializer_list<std::uint8_t> bytes)
{
    IndexKey key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

TEST(PositionTip, ShowsTheNameDatePriorityOrNothingOfTheKey)
{
    const PackedDateTime june5{2031, 6, 5, 540};
    const std::uint32_t bits = june5.Bits();
    // Highest byte first, so that comparing keys byte by byte gives the same order as comparing
    // the packed values.
    const IndexKey dateKey =
        Key({static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
             static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
    // The month takes the low four bits: 2031 << 4 | 6 is 0x7EF6, stored as 0x7E and 0xF6. The day
    // follows in the upper five bits of the next byte.
    const int yearMonth = 2031 << 4 | 6;
    const struct {
        IndexKind index;
        // Person text ends after five characters, Zip text before a 0xFF. In a task key, 0xFF in
        // place of the priority letter means that a date follows, and the date January 1, 3000
        // reads as "None".
        IndexKey key;
        // No value means no tip at all, unlike the text "None". The same dateKey gives a date for
        // MainDate and nothing for the last four kinds, so the index decides.
        std::optional<std::string> expected;
    } cases[] = {
        {IndexKind::Person, Key({'S', 'm', 'i', 't', 'h', 'e', 'r'}), "Smith"},
        {IndexKind::Person, Key({0x1F, 0x1F, 0x1F, 0x1F}), "None"},  // the empty-name marker
        {IndexKind::Zip, Key({'1', '2', 0xFF, '3'}), "12"},
        {IndexKind::Organization, Key({}), "None"},
        {IndexKind::OpenTasks, Key({'B'}), "Priority " + FormatPriority('B')},
        {IndexKind::OpenTasks,
         Key({0xFF, static_cast<std::uint8_t>(yearMonth >> 8), static_cast<std::uint8_t>(yearMonth), 5 << 3}),
         FormatDate({2031, 6, 5})},
        {IndexKind::FinishedTasks, Key({0xFF, 3000 >> 4, (3000 & 0xF) << 4 | 1, 1 << 3}), "None"},
        {IndexKind::MainDate, dateKey, FormatDate(june5)},
        {IndexKind::AdvanceNotice, dateKey, std::nullopt},
        {IndexKind::ListOrder, dateKey, std::nullopt},
        {IndexKind::DateAndKind, dateKey, std::nullopt},
        {IndexKind::CreationStamp, dateKey, std::nullopt},
    };
    for (const auto& [index, key, expected] : cases)
        EXPECT_EQ(PositionTipText(index, key), expected) << "index " << static_cast<int>(index);
}

}  // namespace
}  // namespace qv
