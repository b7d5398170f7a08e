/*
 * Fills a list widget from the user name table and stores each name's slot in its item, so that a
 * row's place in the sorted list never has to match its slot.
 */
#include "users/ui/LoginNames.h"

#include "storage/userdef/UserNameTable.h"
#include "widgets/QtText.h"

#include <QListWidget>

namespace qv {

// Stops the build if the number written in the header, which includes no Qt, differs from Qt's.
static_assert(kUserSlotRole == Qt::UserRole);

bool FillLoginNames(QListWidget& list, TUserNameTable& table, TUserDefFile& file)
{
    list.clear();
    if (!table.Read(file, ReadLock::Read))
        return false;
    for (const int slot : table.SortedSlots()) {
        auto* item = new QListWidgetItem(FromAnsi(table.Name(slot)), &list);
        item->setData(kUserSlotRole, slot);
    }
    return true;
}

int SlotOfRow(const QListWidget& list, int row)
{
    const QListWidgetItem* item = list.item(row);
    return item != nullptr ? item->data(kUserSlotRole).toInt() : -1;
}

}  // namespace qv
