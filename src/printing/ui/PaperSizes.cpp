#include "printing/ui/PaperSizes.h"

#include "printing/PrinterChoice.h"

#include <array>
#include <utility>

namespace qv {
namespace {

// The stored bin codes and the printing system's sources; codes 12 and 13 name no bin.
constexpr std::array<std::pair<int, QPrinter::PaperSource>, 13> kBins{{
    {1, QPrinter::OnlyOne},
    {2, QPrinter::Lower},
    {3, QPrinter::Middle},
    {4, QPrinter::Manual},
    {5, QPrinter::Envelope},
    {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},
    {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},
    {11, QPrinter::LargeCapacity},
    {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
}};

}  // namespace

// The stored paper-size codes are the numbers that the printing system knows as a page size's Windows id.
std::optional<QPageSize> PageSizeOfCode(int code)
{
    if (code <= kCustomPaperSize)
        return std::nullopt;
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return std::nullopt;
    return QPageSize(id);
}

int CodeOfPageSize(const QPageSize& size)
{
    constexpr int kUserSize = 256;  // the printing system's number for a size of its own
    const int code = size.isValid() && size.id() != QPageSize::Custom ? size.windowsId() : kCustomPaperSize;
    return code > 0 && code < kUserSize ? code : kCustomPaperSize;
}

std::optional<QPageSize> CustomPageSize(int length, int width)
{
    if (length <= 0 || width <= 0)
        return std::nullopt;
    return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QPrinter::PaperSource PaperSourceOfBin(int bin)
{
    for (const auto& [code, source] : kBins)
        if (code == bin)
            return source;
    return QPrinter::Auto;
}

}  // namespace qv
