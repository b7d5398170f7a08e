/*
 * Gives a view its defaults: a key range that leaves nothing out, a header font made from its own
 * font, column titles, and the tests for selection and focus. The two range keys swap with the
 * pane's direction, so a walk from start to end follows the display order.
 */
#include "views/pane/PaneHost.h"

#include "entries/selection/EntrySelection.h"
#include "resources/Strings.h"
#include "views/pane/ViewPane.h"

namespace qv {

IndexKey TPaneHost::InitStartKey(const TViewPane& pane) const
{
    IndexKey key;
    // Keys compare byte by byte, so all 0x00 sorts first and all 0xFF last; a descending pane
    // therefore starts at 0xFF.
    key.fill(pane.IsDescending() ? 0xFF : 0x00);
    return key;
}

IndexKey TPaneHost::InitEndKey(const TViewPane& pane) const
{
    IndexKey key;
    key.fill(pane.IsDescending() ? 0x00 : 0xFF);
    return key;
}

QFont TPaneHost::HeaderFont() const
{
    QFont font = ViewFont();
    font.setPixelSize(10);
    font.setBold(true);
    return font;
}

QString TPaneHost::GetFieldName(FieldCode field) const
{
    constexpr struct {
        FieldCode field;
        StringId title;
    } kTitles[] = {
        {field::kOnList, StringId::FieldOnList},
        {field::kDate, StringId::FieldDate},
        {field::kAdvanceNotice, StringId::FieldAdvanceNotice},
        {field::kAlarmTime, StringId::FieldAlarmTime},
        {field::kWho, StringId::FieldWho},
        {field::kCategory, StringId::FieldCategory},
        {field::kText, StringId::FieldText},
        {field::kType, StringId::FieldType},
        {field::kModified, StringId::FieldModifiedOn},
        {field::kCreated, StringId::FieldDateCreated},
        {field::kOwner, StringId::FieldOwner},
    };
    for (const auto& [code, title] : kTitles)
        if (code == field)
            return QString::fromLatin1(LoadString(title));
    return {};
}

bool TPaneHost::IsSelected(const TEntryBox& box) const
{
    return IsActiveView() && !box.IsEmpty() && gSelection.IsSelected(box.record);
}

bool TPaneHost::IsCurrentEntry(const TViewPane& pane, const TEntryBox& box) const
{
    // Compares addresses, so a copy of the current box does not count as current.
    return IsActiveView() && pane.CurrentBox() == &box;
}

}  // namespace qv
