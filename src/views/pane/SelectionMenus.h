#pragma once

namespace qv {

/// Holds the selection's menu updates back while a key or a click is handled: the menus are brought up to
/// date once, when it goes, if the selection changed meanwhile.
class TDeferSelectionMenus {
public:
    TDeferSelectionMenus();
    ~TDeferSelectionMenus();
    TDeferSelectionMenus(const TDeferSelectionMenus&) = delete;
    TDeferSelectionMenus& operator=(const TDeferSelectionMenus&) = delete;

private:
    bool earlier_;
};

}  // namespace qv
