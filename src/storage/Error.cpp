#include "storage/Error.h"

namespace qv {

std::string_view DescribeError(Error error)
{
    constexpr std::pair<Error, std::string_view> kDescriptions[] = {
        {Error::SeekFailed, "disk seek failed"},
        {Error::ReadFailed, "disk read failed"},
        {Error::WriteFailed, "disk write failed"},
        {Error::OutOfMemory, "out of memory or resources"},
        {Error::CreateFailed, "unable create file"},
        {Error::OpenFailed, "file open failed"},
        {Error::FileNotFound, "file not found"},
        {Error::LockFailed, "lock failure"},
        {Error::UnlockFailed, "unlock failure"},
        {Error::InternalCorruption, "internal corruption"},
        {Error::Internal, "internal"},
        {Error::DatabaseEmpty, "database empty"},
        {Error::FileCorrupted, "file corrupted"},
        {Error::WrongFileStamp, "file corrupted"},
        {Error::RecordTooBig, "record too big"},
        {Error::RecordNotFound, "record not found"},
        {Error::RecordDeleted, "record already deleted"},
        {Error::AccessFailure, "access failure"},
        {Error::PasswordFailure, "password failure"},
        {Error::CompressedCorrupted, "compressed file corrupted"},
        {Error::DatabaseInUse, "database in use"},
    };
    for (const auto& [code, description] : kDescriptions)
        if (code == error)
            return description;
    return "Unknown error";
}

}  // namespace qv
