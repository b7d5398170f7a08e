#pragma once

#include <optional>
#include <string>

// Which printer a job goes to and with what settings, in the terms that the report settings store: the
// printer by its device name and port, and the paper, bin and orientation by the stored codes. The windows
// layer turns it into the printing system's own printer; PDF stands for a printer when none is installed.

namespace qv {

/// Paper bins by their stored codes. The printing system lists no bins, so the codes are kept as read.
inline constexpr int kPrinterDefaultSource = -1;  ///< keep the printer's bin
inline constexpr int kUpperBin = 1;
inline constexpr int kManualFeed = 4;
inline constexpr int kEnvelopeFeeder = 5;

/// Paper-size codes as stored; 0 is a custom size whose length and width are given.
inline constexpr int kCustomPaperSize = 0;

/// The codes of the envelopes, from #9 (19) to 6 3/4 (38).
constexpr bool IsEnvelopeCode(int code)
{
    return code >= 19 && code <= 38;
}

enum class Orientation : int { Keep = 0, Portrait = 1, Landscape = 2 };

/// The settings of the printer for one job, and the fields that a change names.
struct DeviceMode {
    Orientation orientation = Orientation::Portrait;
    int paperSize = 1;    ///< a stored paper-size code: 1 Letter, 9 A4, 20 Envelope #10 ...
    int paperLength = 0;  ///< with kCustomPaperSize, in tenths of a millimetre
    int paperWidth = 0;
    int defaultSource = kUpperBin;
    int copies = 1;
};

/// The printer that a job goes to. An empty device name is the default printer.
struct PrinterChoice {
    std::string device;              ///< the printer's name; the PDF printer's is kPdfDevice
    std::string port;                ///< as stored, at most 19 characters
    std::optional<DeviceMode> mode;  ///< none: the printer's own current settings

    bool IsDefault() const { return device.empty(); }
};

/// The printer that stands in when none is installed, and for Print to File.
inline constexpr const char* kPdfDevice = "PDF";

}  // namespace qv
