#pragma once

#include <cstdint>

namespace qv {

/// Names a column of a pane or a list, and the cell that shows it. The numbers are stored in the list
/// views' column settings and in report layouts.
using FieldCode = std::int32_t;

namespace field {
inline constexpr FieldCode kName = 0x1;
inline constexpr FieldCode kPhone = 0x2;
inline constexpr FieldCode kDate = 0x4;  ///< the main date: "Date", "Date Due" or "Follow Up" by view
inline constexpr FieldCode kAdvanceNotice = 0x8;
inline constexpr FieldCode kAlarmTime = 0x10;
inline constexpr FieldCode kWho = 0x20;
inline constexpr FieldCode kCategory = 0x40;
inline constexpr FieldCode kRecipients = 0x80;  ///< "Mail To"
inline constexpr FieldCode kText = 0x100;       ///< word-wrapped over the box
inline constexpr FieldCode kPriority = 0x400;
inline constexpr FieldCode kBeginTime = 0x800;
inline constexpr FieldCode kEndTime = 0x1000;
inline constexpr FieldCode kStopwatchStart = 0x8000;
inline constexpr FieldCode kElapsed = 0x10000;
inline constexpr FieldCode kDateFinished = 0x20000;
inline constexpr FieldCode kType = 0x80000;
inline constexpr FieldCode kModified = 0x200000;
inline constexpr FieldCode kCreated = 0x800000;
inline constexpr FieldCode kOwner = 0x1000000;  ///< "Owner", or "From" for a message

inline constexpr FieldCode kOnList = -1;       ///< how long since the entry was made
inline constexpr FieldCode kGap = -2;          ///< blank, up to the next cell or the box's edge
inline constexpr FieldCode kLineText = -3;     ///< the text, to the end of the line
inline constexpr FieldCode kTrimmedText = -4;  ///< the text of the lines below, leading blanks dropped
inline constexpr FieldCode kTimeDash = -5;     ///< between a begin and an end time
inline constexpr FieldCode kTimeOfDay = -6;    ///< the time the entry was made
}  // namespace field

}  // namespace qv
