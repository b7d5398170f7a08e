#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace qv {

enum class Error : std::uint16_t {
    None = 0,
    FileExists = 35,  ///< numbers below 100 are those of FileError
    SeekFailed = 100,
    ReadFailed = 101,
    WriteFailed = 102,
    OutOfMemory = 103,
    CreateFailed = 104,
    OpenFailed = 105,
    FileNotFound = 106,
    LockFailed = 107,
    UnlockFailed = 108,
    InternalCorruption = 109,  ///< also an argument that cannot be right
    Internal = 110,
    DatabaseEmpty = 111,
    FileCorrupted = 112,
    WrongFileStamp = 113,
    RecordTooBig = 114,
    RecordNotFound = 115,  ///< also the end of a walk, a missing setting and a full mapper
    RecordDeleted = 116,
    AccessFailure = 117,
    PasswordFailure = 118,
    CompressedCorrupted = 119,
    DatabaseInUse = 120,
};

/// Why the last operation that returned false or nothing did so. Test the result, not this word: an
/// operation that succeeds leaves it as it was.
inline Error ErrorCode = Error::None;

std::string_view DescribeError(Error error);

/// The result of Fail(): converts to false or to an empty optional, whichever the function returns.
struct Failure {
    template <std::same_as<bool> Bool>
    operator Bool() const
    {
        return false;
    }

    template <class T>
    operator std::optional<T>() const
    {
        static_assert(!std::same_as<T, bool>, "an optional bool hides failure: use an enum");
        return std::nullopt;
    }
};

/// `return Fail(Error::RecordTooBig);`
inline Failure Fail(Error error)
{
    ErrorCode = error;
    return {};
}

/// Clears ErrorCode for one operation, and puts the caller's code back unless the operation left its own.
class TErrorScope {
public:
    TErrorScope() : earlier_(std::exchange(ErrorCode, Error::None)) {}
    TErrorScope(const TErrorScope&) = delete;
    TErrorScope& operator=(const TErrorScope&) = delete;
    ~TErrorScope()
    {
        if (ErrorCode == Error::None)
            ErrorCode = earlier_;
    }

private:
    Error earlier_;
};

/// Keeps ErrorCode as it is now, whatever the clean-up or the optional step in its scope does to it.
class TKeepError {
public:
    TKeepError() = default;
    TKeepError(const TKeepError&) = delete;
    TKeepError& operator=(const TKeepError&) = delete;
    ~TKeepError() { ErrorCode = kept_; }

private:
    Error kept_ = ErrorCode;
};

}  // namespace qv
