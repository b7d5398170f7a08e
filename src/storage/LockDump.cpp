/*
 * Renders the lock state of this workstation as text and writes it to one file in the state
 * directory. The text joins a heading with the header locks, the request in gAwaitedLock, the
 * records of gLockTable and the dump of the system lock table. All of these are only read here.
 */
#include "storage/LockDump.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "storage/LockTable.h"
#include "storage/SystemLockTable.h"
#include "storage/Text.h"

namespace qv {
namespace {

std::string Heading()
{
    const LocalTime now = LocalNow();
    // The printed order is not the array's: WList is index 3 and Word index 2.
    const auto held = [](std::size_t mapper) { return gLockTable.headerLocked[mapper] ? 'Y' : 'N'; };
    return Printf("%d/%d/%d  %d:%d\n\n", now.month, now.day, now.year, now.hour, now.minute) +
           Printf("Mapper Headers Locked: Entry %c, Mics %c, WList %c, Word %c\n\n", held(0), held(1),
                  held(3), held(2)) +
           Printf("%20s%5s%10s%8s%7s\n", " ", "Rec #", "LockType", "Mapper", "Count") +
           Printf("%20s%5s%10s%8s%7s\n", " ", "-----", "--------", "------", "-----");
}

// Modify gives a blank because the callers print it as an M in the next column, where it can stand
// beside an R or W.
char TypeLetter(std::optional<RegionKind> kind)
{
    if (!kind || kind == RegionKind::Modify)
        return ' ';
    return kind == RegionKind::Read ? 'R' : 'W';
}

std::string AwaitedLine(RegionKind region)
{
    // A record of -1 means that no request was noted, so both kind columns stay blank.
    const auto kind = gAwaitedLock.record == -1 ? std::nullopt : std::optional(gAwaitedLock.kind);
    std::string line = Printf("%20s%5ld%4c%c%10d", "Waiting for", static_cast<long>(gAwaitedLock.record),
                              TypeLetter(kind), kind == RegionKind::Modify ? 'M' : ' ', gAwaitedLock.mapper);
    if (region == RegionKind::Header)
        line += Printf("%20s", "(Mapper header)");
    else if (gAwaitedLock.mapper == AwaitedLock::kSystemFile)
        line += Printf("%20s", "(System file lock)");
    return line + '\n';
}

// A record held only for Modify shows a blank and an M; one with a read lock as well shows RM.
std::string HeldLines()
{
    std::string lines;
    for (const LockTableRecord& held : gLockTable.Records())
        lines += Printf("%20s%5ld%4c%c%10d%7d\n", " ", static_cast<long>(held.recordNumber),
                        TypeLetter(held.lockKind), held.modifyHeld ? 'M' : ' ', held.mapper, held.count);
    return lines;
}

}  // namespace

std::string LockDumpFile()
{
    return StateDirectory() + "qvlocks.out";
}

void WriteLockDump(RegionKind awaited)
{
    // Past the file table: it may be full, and a full disk must not raise a question here.
    TFile file;
    if (!MakeDirectories(StateDirectory()) ||
        file.Open(LockDumpFile(), OpenMode::CreateOrEmpty) != FileError::None)
        return;
    const std::string text =
        Heading() + AwaitedLine(awaited) + HeldLines() + DumpSystemLockTable(gSystemLockTable);
    // The parts end their lines with a bare '\n', and the carriage returns are added once, for the
    // whole text.
    static_cast<void>(file.Write(0, AsBytes(WithCarriageReturns(text))));
}

}  // namespace qv
