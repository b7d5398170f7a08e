/*
 * Supplies the stand-by objects a new Services points to, so callers need no null test for them.
 */
#include "entries/Services.h"

#include "entries/DatabaseSession.h"
#include "entries/Entry.h"

namespace qv {
namespace {

TViews noViews;
TEntryPrompts noPrompts;
TAccessPrompts noAccessPrompts;
TFrame noFrame;

}  // namespace

bool TEntryPrompts::RespondTo(TEntry& entry, AnswerOptions& /*options*/)
{
    // The entry comes in locked, so the lock is given back even without a question.
    UnlockRecordIfHeld(entry.Session().engine, Mapper::Entry, entry.recordId);
    return true;
}

Services::Services() : views(&noViews), prompts(&noPrompts), accessPrompts(&noAccessPrompts), frame(&noFrame)
{
}

}  // namespace qv
