#pragma once

#include "storage/BitSet.h"
#include "storage/StoredDirectory.h"
#include "storage/userdef/StoredRecord.h"

// The parts of a user's record that have no behaviour of their own.

namespace qv {

struct UserInfoData {
    static constexpr std::size_t kStoredSize = 186;

    std::array<std::uint8_t, 85> unused0{};
    StoredDirectory transferDirectory;  ///< what import and export offer first
    StoredBaseName transferName;
    std::array<std::uint8_t, 16> unused170{};

    void Fields(auto& io) { io(unused0, transferDirectory, transferName, unused170); }
};

using TUserInfoRecord = TStoredRecord<UserInfoData, UserPart::UserInfo>;

/// The users who may log in as this one.
using TProxyRightsRecord = TStoredRecord<UserSet, UserPart::ProxyRights>;

/// A sheet of labels or rotary cards. Lengths are thousandths of an inch.
struct FormLayoutData {
    static constexpr std::size_t kStoredSize = 32;

    std::uint16_t labelHeight = 0;
    std::uint16_t labelWidth = 0;
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    std::uint16_t pageTopMargin = 0;
    std::uint16_t pageLeftMargin = 0;
    std::uint16_t topMargin = 0;  ///< these four lie inside the label
    std::uint16_t leftMargin = 0;
    std::uint16_t bottomMargin = 0;
    std::uint16_t rightMargin = 0;
    std::uint16_t columnGap = 0;
    std::uint16_t rowGap = 0;
    std::uint16_t firstColumn = 0;  ///< where printing starts, counted from 1
    std::uint16_t firstRow = 0;
    std::uint32_t reserved = 0;

    void Fields(auto& io)
    {
        io(labelHeight, labelWidth, across, down, pageTopMargin, pageLeftMargin, topMargin, leftMargin,
           bottomMargin, rightMargin, columnGap, rowGap, firstColumn, firstRow, reserved);
    }
};

/// Of UserPart::LabelLayout or UserPart::CardLayout.
template <UserPart Part>
using TFormLayoutRecord = TStoredRecord<FormLayoutData, Part>;

/// Nothing interprets these bytes. A new user gets the Supervisor's.
struct UserExtraData {
    static constexpr std::size_t kStoredSize = 390;

    std::array<std::uint8_t, kStoredSize> bytes{};

    void Fields(auto& io) { io(bytes); }
};

using TUserExtraRecord = TStoredRecord<UserExtraData, UserPart::Extra>;

}  // namespace qv
