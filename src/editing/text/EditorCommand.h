#pragma once

#include <cstdint>

namespace qv {

/// The text editor's commands. The numbers are those of the frame's commands where the two meet (Cut, Copy,
/// Paste, Replace, Grow/Shrink, Phone Dialer, Calendar), so that the frame's menu items reach the editor.
enum class EditorCommand : std::uint16_t {
    PageUp = 600,
    PageDown = 601,
    LineUp = 602,
    LineDown = 603,
    CharLeft = 604,
    CharRight = 605,
    DeleteChar = 606,
    WindowTop = 607,     ///< start of the first visible line
    WindowBottom = 608,  ///< end of the last visible line
    BackTab = 609,
    Escape = 617,  ///< clears a selection, else ends editing without storing
    Accept = 618,  ///< ends editing with storing
    DeleteWordBack = 619,
    CtrlM = 620,  ///< kept from the frame, does nothing here
    ContextMenu = 621,
    ToggleInsert = 626,
    DeleteWordKey = 627,

    SelectCharRight = 670,
    SelectCharLeft = 671,
    SelectPageUp = 672,
    SelectPageDown = 673,
    SelectLineUp = 674,
    SelectLineDown = 675,
    SelectWordRight = 676,
    SelectWordLeft = 677,
    SelectEnd = 678,
    SelectHome = 679,
    SelectWindowBottom = 680,
    SelectWindowTop = 681,
    SelectTextEnd = 682,
    SelectTextStart = 683,

    WordLeft = 2040,
    DeleteLine = 2050,
    InsertIndent = 2060,
    Home = 2070,
    End = 2080,
    TextStart = 2090,
    TextEnd = 2100,
    WordRight = 2110,
    DeleteWord = 2130,
    TabsAndMargins = 2140,
    InsertDate = 2150,
    InsertTime = 2160,
    MailMergeCodes = 2170,

    FindText = 3095,
    KeepKey = 3135,  ///< F12: the editor keeps the key from the frame and does nothing with it
    Replace = 3120,
    GrowShrink = 5150,
    PhoneDialer = 6050,
    Calendar = 6100,

    Cut = 24320,
    Copy = 24321,
    Paste = 24322,
};

}  // namespace qv
