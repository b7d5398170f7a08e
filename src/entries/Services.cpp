#include "entries/Services.h"

namespace qv {
namespace {

TViews noViews;
TEntryPrompts noPrompts;

}  // namespace

Services::Services() : views(&noViews), prompts(&noPrompts) {}

}  // namespace qv
