#include "entries/Services.h"

namespace qv {
namespace {

TViews noViews;
TEntryPrompts noPrompts;
TAccessPrompts noAccessPrompts;
TFrame noFrame;

}  // namespace

Services::Services() : views(&noViews), prompts(&noPrompts), accessPrompts(&noAccessPrompts), frame(&noFrame)
{
}

}  // namespace qv
