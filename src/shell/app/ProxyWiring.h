#pragma once

namespace qv {

class TMainFrame;

/// Gives the frame's Proxy command its work: the Proxy Login dialog, or the end of a proxy session. After a
/// change of user the views of the start-up list open.
void InstallProxyCommand(TMainFrame& frame);

}  // namespace qv
