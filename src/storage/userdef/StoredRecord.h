#pragma once

#include "storage/Layout.h"
#include "storage/userdef/SectionLock.h"

namespace qv {

class TUserDefFile;

/// Names one user's record.
struct SystemUser {
    TUserDefFile* file = nullptr;
    int slot = 0;
};

/// gUserNumber in the user-definition file that gUserProfile has in use.
SystemUser CurrentUser();

/// The parts of a user's record, in their stored order. RecentPaths and UserInfo share one lock.
enum class UserPart {
    Preferences,
    RecentPaths,
    UserInfo,
    DialSettings,
    ProxyRights,
    LabelLayout,
    CardLayout,
    Extra,
};

/// The bytes under TStoredRecord. There must be as many as the part holds.
[[nodiscard]] bool ReadUserPart(SystemUser user, UserPart part, ByteSpan bytes, ReadLock lock);
[[nodiscard]] bool WriteUserPart(SystemUser user, UserPart part, ByteView bytes, AfterWrite after);
void UnlockUserPart(SystemUser user, UserPart part);

/// The data of one part of a user's record, able to read and write itself. It belongs to no user: it can be
/// read from one and written to another. A failed read leaves it as it was. The user is told of every failure
/// but a refused lock (Error::LockFailed).
template <class Data, UserPart Part>
struct TStoredRecord : Data {
    [[nodiscard]] bool Read(ReadLock lock = ReadLock::Read, SystemUser user = CurrentUser())
    {
        StoredImage<Data> image;
        if (!ReadUserPart(user, Part, image, lock))
            return false;
        TByteReader{image}(*this);
        return true;
    }

    [[nodiscard]] bool Write(AfterWrite after = AfterWrite::Release, SystemUser user = CurrentUser()) const
    {
        return WriteUserPart(user, Part, Encode<Data>(*this), after);
    }

    /// Releases the modify lock if it is held. ErrorCode stays as it is.
    static void Unlock(SystemUser user = CurrentUser()) { UnlockUserPart(user, Part); }
};

}  // namespace qv
