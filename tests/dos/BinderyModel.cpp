#include "BinderyModel.h"

#include <algorithm>

namespace {
constexpr std::uint8_t kBindery = 0xE3, kScanObject = 0x37, kScanProperty = 0x3C, kReadProperty = 0x3D;
constexpr std::size_t kNameSize = 48, kValueSize = 128, kIdsPerSegment = 32;

std::uint16_t HighFirst16(const TRealModeMachine& m, std::uint32_t at)
{
    return static_cast<std::uint16_t>(m.Byte(at) << 8 | m.Byte(at + 1));
}

void WriteHighFirst(TRealModeMachine& m, std::uint32_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        m.WriteByte(at + i, static_cast<std::uint8_t>(value >> 8 * (bytes - 1 - i)));
}

void WriteText(TRealModeMachine& m, std::uint32_t at, const std::string& text, std::size_t size)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.resize(size, 0);
    m.WriteBytes(at, bytes);
}
}  // namespace

TBinderyModel::TBinderyModel(TRealModeMachine& machine) : machine_(machine)
{
    machine.SetInterrupt(0x21, [this](Registers& r) {
        if (r.ax >> 8 == kBindery)
            r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | OnCall({r.ds, r.si}, {r.es, r.di}));
    });
}

std::uint8_t TBinderyModel::OnCall(FarPointer request, FarPointer reply)
{
    stacks.push_back(machine_.Stack());
    const std::uint32_t at = request.Linear();
    switch (machine_.Byte(at + 2)) {
    case kScanObject:
        return ScanObject(at, reply.Linear());
    case kScanProperty:
        return ScanProperty(at, reply.Linear());
    case kReadProperty:
        return ReadProperty(at, reply.Linear());
    default:
        return kBadRequest;
    }
}

std::string TBinderyModel::Counted(std::uint32_t at) const
{
    const auto bytes = machine_.Bytes(at + 1, machine_.Byte(at));
    return {bytes.begin(), bytes.end()};
}

std::uint8_t TBinderyModel::ScanObject(std::uint32_t request, std::uint32_t reply)
{
    ++objectScans;
    // length, 37h, last id, type, the counted name "*"
    if (machine_.Word(request) != 9 || Counted(request + 9) != "*" || machine_.Word(reply) < 57)
        return kBadRequest;
    const std::uint32_t last = static_cast<std::uint32_t>(HighFirst16(machine_, request + 3)) << 16 |
                               HighFirst16(machine_, request + 5);
    const std::uint16_t type = HighFirst16(machine_, request + 7);
    auto from = objects.begin();
    if (last != 0xFFFF'FFFF) {
        from = std::find_if(objects.begin(), objects.end(), [&](const Object& o) { return o.id == last; });
        if (from == objects.end())
            return kBadRequest;
        ++from;
    }
    const auto found = std::find_if(from, objects.end(), [&](const Object& o) { return o.type == type; });
    const auto delivered = static_cast<std::size_t>(
        std::count_if(objects.begin(), found, [&](const Object& o) { return o.type == type; }));
    if (failure && failure->type == type && delivered >= failure->after)
        return failure->code;
    if (found == objects.end())
        return kNoSuchObject;
    WriteHighFirst(machine_, reply + 2, found->id, 4);
    WriteHighFirst(machine_, reply + 6, found->type, 2);
    WriteText(machine_, reply + 8, found->name, kNameSize);
    machine_.WriteByte(reply + 56, 0);
    machine_.WriteByte(reply + 57, 0x31);
    machine_.WriteByte(reply + 58, found->hasProperties ? 0xFF : 0);
    return 0;
}

const TBinderyModel::Object* TBinderyModel::Named(std::uint32_t at, std::uint32_t& next) const
{
    const std::uint16_t type = HighFirst16(machine_, at);
    const std::string name = Counted(at + 2);
    next = at + 3 + static_cast<std::uint32_t>(name.size());
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&](const Object& o) { return o.type == type && o.name == name; });
    return found == objects.end() ? nullptr : &*found;
}

std::uint8_t TBinderyModel::ScanProperty(std::uint32_t request, std::uint32_t reply)
{
    std::uint32_t next = 0;
    const Object* object = Named(request + 3, next);
    if (!object || machine_.Dword(next) != 0xFFFF'FFFF || machine_.Word(reply) < 24)
        return kBadRequest;
    const std::string property = Counted(next + 4);
    if (machine_.Word(request) != next + 5 + property.size() - request - 2 || property != "IDENTIFICATION")
        return kBadRequest;
    propertyCalls.push_back("scan " + object->name + " " + property);
    if (!object->hasProperties || !object->identification)
        return kNoSuchProperty;
    WriteText(machine_, reply + 2, property, 16);
    machine_.WriteByte(reply + 24, object->identificationHasValue ? 0xFF : 0);
    machine_.WriteByte(reply + 25, 0);
    return 0;
}

std::uint8_t TBinderyModel::ReadProperty(std::uint32_t request, std::uint32_t reply)
{
    ++propertyReads;
    std::uint32_t next = 0;
    const Object* object = Named(request + 3, next);
    if (!object || machine_.Word(reply) < 130)
        return kBadRequest;
    const std::uint8_t segment = machine_.Byte(next);
    const std::string property = Counted(next + 1);
    if (machine_.Word(request) != next + 2 + property.size() - request - 2 || segment == 0)
        return kBadRequest;
    propertyCalls.push_back("read " + object->name + " " + property + " " + std::to_string(segment));
    if (!object->hasProperties)
        return kNoSuchProperty;
    std::vector<std::uint8_t> value(kValueSize, 0);
    bool more = false;
    if (property == "IDENTIFICATION") {
        if (!object->identification)
            return kNoSuchProperty;
        if (segment != 1 || !object->identificationHasValue)
            return kNoSuchSegment;
        std::copy_n(object->identification->begin(), std::min(kValueSize, object->identification->size()),
                    value.begin());
    } else if (property == "GROUP_MEMBERS") {
        if (object->members.empty())
            return kNoSuchProperty;
        const std::size_t first = (segment - 1u) * kIdsPerSegment;
        if (first >= object->members.size())
            return kNoSuchSegment;
        const std::size_t end = std::min(first + kIdsPerSegment, object->members.size());
        for (std::size_t i = first; i < end; ++i)
            for (int b = 0; b < 4; ++b)
                value[4 * (i - first) + b] = static_cast<std::uint8_t>(object->members[i] >> 8 * (3 - b));
        more = end < object->members.size();
    } else {
        return kBadRequest;
    }
    machine_.WriteBytes(reply + 2, value);
    machine_.WriteByte(reply + 130, more ? 0xFF : 0);
    machine_.WriteByte(reply + 131, 0);
    return 0;
}
