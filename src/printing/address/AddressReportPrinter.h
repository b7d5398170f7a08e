#pragma once

#include "printing/ReportPrinter.h"

#include <string>
#include <vector>

// The Address Book (a block of name, organization, address and phones for each Address entry, its text when
// asked, a rule between entries) and the Phone Book (one line for each entry with the name, a dotted leader
// and the phone numbers), both in a framed body on pages of the job's size.

namespace qv {

/// The lines of an entry in the Phone Book: the name with its first phone, the second line with its second
/// phone, and the further phones alone.
struct PhoneBookLines {
    std::string name;
    std::string secondLine;  ///< the organization or the name, indented, when both are printed
    std::vector<std::string> phones;

    /// How many lines the entry takes.
    int LineCount() const;
};

/// The Phone Book's lines of an address. `phoneNumbers` 0 takes all six.
PhoneBookLines MakePhoneBookLines(const Address& address, bool organizationFirst, int phoneNumbers,
                                  int nameAndOrganization);

class TAddressReportPrinter : public TReportPrinter {
public:
    TAddressReportPrinter(PrintJob& job, TPrintDevice& device, PrintMode mode,
                          TPrintProgress* progress = nullptr);

    int Run() override;
    /// Starts the current y below the frame again, then ends the page.
    int EndPage(bool footer) override;
    /// Frames the body, and puts the title above the frame on the first page.
    int StartPage() override;
    Orientation LayoutPage(PageExtent physical) override;

private:
    /// Whether an empty page holds one line of the body font.
    bool PageHoldsALine() const;
    int PrintBook();
    int PrintAddressBookEntry(TEntry& entry, bool organizationFirst, bool& pageBegun);
    int PrintPhoneBookEntry(const Address& address, bool organizationFirst, bool& pageBegun);
    /// Starts a new page for an entry of `lines` lines that this page cannot hold, unless it has just begun.
    int BreakUnlessRoom(int lines, bool& pageBegun);
    /// Starts a new page when the next line would come too near the body's bottom.
    int MakeRoomForLine(bool& pageBegun);
    void LineDone(bool& pageBegun);
    int NextPage(bool& pageBegun);

    int phoneColumn_ = 0;
};

}  // namespace qv
