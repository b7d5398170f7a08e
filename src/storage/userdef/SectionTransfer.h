#pragma once

#include "storage/Layout.h"
#include "storage/Messages.h"
#include "storage/userdef/UserDefFile.h"

namespace qv::userdef {

/// A section that belongs to the whole system, and the locations under which its failures are reported.
struct SystemSection {
    SectionPlace place;
    int openLocation = 0;
    int readLocation = 0;
    int writeLocation = 0;

    /// Leaves `data` as it was on failure.
    template <class Data>
    bool Read(TUserDefFile& file, Data& data, ReadLock lock) const
    {
        StoredImage<Data> image;
        if (!file.ReadSection(place, image, lock))
            return Report(readLocation);
        TByteReader{image}(data);
        return true;
    }

    template <class Data>
    bool Write(TUserDefFile& file, const Data& data, AfterWrite after) const
    {
        return file.WriteSection(place, Encode(data), after) || Report(writeLocation);
    }

    /// A refused lock is the caller's to explain.
    Failure Report(int location) const
    {
        if (ErrorCode == Error::LockFailed)
            return {};
        return ReportFailure(kDataIntegrityError, ErrorCode == Error::OpenFailed ? openLocation : location,
                             Module::UserDefFile);
    }
};

}  // namespace qv::userdef
