#pragma once

#include "resources/CommandId.h"
#include "shell/about/SplashWindow.h"

#include <functional>

namespace qv {

enum class ViewType : std::uint16_t;

inline constexpr HelpContext kViewChooserHelp{145};

/// "Please select a view:" when the user's settings restore no view at the start: a picture button for each
/// kind of view. A button closes the dialog and then opens its view; closing it otherwise opens none. A kind
/// that the program cannot make yet has its button greyed.
class TViewChooserDialog : public TSplashDialog {
    Q_OBJECT

public:
    struct Choice {
        const char* objectName;
        const char* label;
        const char* icon;
        ViewType view;
        CommandId command;
    };

    /// In the order of the buttons.
    static const std::vector<Choice>& Choices();

    /// `canMake` says which kinds are there; `open` runs a view command once the dialog has closed.
    TViewChooserDialog(std::function<bool(ViewType)> canMake, std::function<void(CommandId)> open,
                       QWidget* parent);
};

}  // namespace qv
