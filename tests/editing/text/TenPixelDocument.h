#pragma once

#include "editing/text/EditDocument.h"
#include "support/Sandbox.h"

#include <string>
#include <vector>

namespace qv::test {

/// A document whose every character is 10 pixels wide, so that wrap widths read as character counts.
class TTenPixelDocument : public TSandbox {
protected:
    using Lines = std::vector<std::string>;

    TTenPixelDocument()
    {
        for (int c = 0; c < 256; ++c)
            document_.Widths().Set(static_cast<unsigned char>(c), 10);
    }

    /// The display lines, as the document has wrapped them.
    Lines Shown() const
    {
        Lines shown;
        for (int line = 0; line < document_.Lines().Count(); ++line)
            shown.push_back(document_.Lines().Text(line));
        return shown;
    }

    TEditDocument document_;
};

}  // namespace qv::test
