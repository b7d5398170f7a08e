#pragma once

class QListWidget;

namespace qv {

class TUserNameTable;
class TUserDefFile;

/// The item data role that holds a login-name row's slot in the user name table.
inline constexpr int kUserSlotRole = 0x0100;  // Qt::UserRole

/// Reads the system's user name table into `table` and lists every login name in the order of the names, with
/// its slot under kUserSlotRole. False, with the list left empty, when the table cannot be read.
bool FillLoginNames(QListWidget& list, TUserNameTable& table, TUserDefFile& file);

/// The slot of a row that FillLoginNames made, or -1.
int SlotOfRow(const QListWidget& list, int row);

}  // namespace qv
