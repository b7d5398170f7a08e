#pragma once

#include <QPageSize>
#include <QPrinter>

#include <optional>

// The stored paper-size and bin codes in the printing system's terms. A code that the printing system has no
// size for stays a custom size of the given measures; bins are kept as stored, since the printing system
// lists none.

namespace qv {

/// The page size of a stored code; nothing for an unknown code.
std::optional<QPageSize> PageSizeOfCode(int code);

/// The stored code of a page size; kCustomPaperSize for one that has no code.
int CodeOfPageSize(const QPageSize& size);

/// A custom size of a length and a width in tenths of a millimetre (portrait); nothing when either is not
/// positive.
std::optional<QPageSize> CustomPageSize(int length, int width);

/// The paper source of a stored bin code; the automatic source for kPrinterDefaultSource and unknown codes.
QPrinter::PaperSource PaperSourceOfBin(int bin);

}  // namespace qv
