#pragma once

// For the benchmarks of windows.

namespace qv {

/// The program's windows need an application: the benchmarks of windows share one, on Qt's offscreen platform
/// unless another is asked for; whichever comes first makes it, and it lives as long as the program.
void NeedWidgets();

}  // namespace qv
