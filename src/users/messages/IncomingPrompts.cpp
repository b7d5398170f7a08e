/*
 * Maps an entry's type to the name of the view that lists it and puts that name into a sentence
 * for the user.
 */
#include "users/messages/IncomingPrompts.h"

#include "resources/Strings.h"
#include "storage/Text.h"

namespace qv {

std::string WhereToFind(EntryType type)
{
    // Remains the answer for messages, Multiple and any value the switch does not name.
    StringId view = StringId::ButtonGlobalList;
    switch (type) {
    case EntryType::Schedule:
        view = StringId::ButtonDailyPlanner;
        break;
    case EntryType::Task:
    case EntryType::RUrezu:
        view = StringId::ButtonTaskList;
        break;
    case EntryType::Address:
        view = StringId::ButtonAddressBook;
        break;
    case EntryType::Note:
        view = StringId::ButtonNotebook;
        break;
    case EntryType::Message:
    case EntryType::Multiple:
        break;
    }
    return Printf(LoadString(StringId::EntryFoundInView), LoadString(view));
}

}  // namespace qv
