#include "maildrv/common/Subject.h"

#include <cstring>

namespace qv::maildrv {

std::size_t CutSubject(char* subject, std::int64_t limit)
{
    if (subject == nullptr)
        return 0;
    if (limit < 1)
        limit = kDefaultSubjectLimit;
    // Reads no further than it must: one past the limit tells a longer subject.
    const auto bounded = static_cast<std::size_t>(limit);
    const std::size_t length = strnlen(subject, bounded + 1);
    if (length <= bounded)
        return length;
    subject[bounded - 1] = '\0';
    return bounded;
}

}  // namespace qv::maildrv
