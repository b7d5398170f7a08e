#pragma once

#include "RealModeMachine.h"

#include <optional>
#include <string>

/// The NetWare bindery as nwusers sees it: INT 21h AH=E3h with a request at DS:SI and a reply buffer at
/// ES:DI, for Scan Bindery Object, Scan Property and Read Property Value. Objects are delivered in the
/// order of the vector; a malformed request is answered with kBadRequest. Properties are answered as the
/// bindery does: an object flagged without properties has none, a property may exist without a value, and
/// GROUP_MEMBERS says whether another segment follows.
class TBinderyModel {
public:
    static constexpr std::uint16_t kUser = 1, kGroup = 2;
    static constexpr std::uint8_t kNoSuchObject = 0xFC, kNoSuchProperty = 0xFB, kNoSuchSegment = 0xEC,
                                  kBadRequest = 0xFF;

    struct Object {
        std::uint32_t id = 0;
        std::uint16_t type = kUser;
        std::string name;
        std::optional<std::string> identification;  ///< the IDENTIFICATION property's value
        std::vector<std::uint32_t> members;         ///< GROUP_MEMBERS, 32 to a segment, as they lie
        bool hasProperties = true;
        bool identificationHasValue = true;  ///< false: IDENTIFICATION exists but holds no value
    };

    explicit TBinderyModel(TRealModeMachine& machine);

    std::vector<Object> objects;
    /// The scan of this type answers code once it has delivered this many objects of it.
    struct Failure {
        std::uint16_t type;
        std::size_t after;
        std::uint8_t code;
    };
    std::optional<Failure> failure;
    int objectScans = 0, propertyReads = 0;
    /// Each property call: "scan NAME PROPERTY" or "read NAME PROPERTY SEGMENT".
    std::vector<std::string> propertyCalls;
    std::vector<FarPointer> stacks;  ///< SS:SP at each call

private:
    std::uint8_t OnCall(FarPointer request, FarPointer reply);
    std::uint8_t ScanObject(std::uint32_t request, std::uint32_t reply);
    std::uint8_t ScanProperty(std::uint32_t request, std::uint32_t reply);
    std::uint8_t ReadProperty(std::uint32_t request, std::uint32_t reply);
    /// The object that a property request names (type, counted name from at), and where the request goes on.
    const Object* Named(std::uint32_t at, std::uint32_t& next) const;
    std::string Counted(std::uint32_t at) const;

    TRealModeMachine& machine_;
};
