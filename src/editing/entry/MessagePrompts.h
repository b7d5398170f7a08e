#pragma once

#include "editing/entry/EntryForm.h"
#include "storage/Messages.h"

namespace qv {

/// The checks' questions and notices in the program's message boxes.
class TMessagePrompts final : public TFormPrompts {
public:
    bool Confirm(const std::string& text) override
    {
        return gMessenger->ShowBox({.text = text, .icon = Icon::Question, .buttons = Buttons::OkCancel}) ==
               Answer::Ok;
    }
    void Inform(const std::string& text) override { gMessenger->ShowBox({.text = text}); }
};

}  // namespace qv
