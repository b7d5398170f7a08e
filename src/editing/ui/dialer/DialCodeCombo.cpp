#include "editing/ui/dialer/DialCodeCombo.h"

#include "editing/dialing/DialCodes.h"
#include "storage/Messages.h"
#include "widgets/QtText.h"

#include <QComboBox>

#include <utility>

namespace qv {

void ReportDialSettingsFailure()
{
    if (std::exchange(ErrorCode, Error::None) == Error::LockFailed)
        ShowMessageRes(StringId::SetupAreaInUse, Severity::Notice, LoadString(StringId::ProgramName));
}

bool LoadDialCodes(TDialCodes& codes)
{
    if (codes.Load())
        return true;
    ReportDialSettingsFailure();
    return false;
}

void FillDialCodeCombo(QComboBox& list, const TDialCodes& codes, int current)
{
    list.clear();
    for (const DialCodeChoice& choice : codes.Choices())
        list.addItem(FromAnsi(choice.name), static_cast<int>(choice.code));
    list.setMaxVisibleItems(list.count());
    list.setCurrentIndex(0);
    SelectDialCode(list, current);
}

void SelectDialCode(QComboBox& list, int code)
{
    const int item = list.findData(code);
    if (item >= 0)
        list.setCurrentIndex(item);
}

std::uint8_t GetSelectedDialCode(const QComboBox& list)
{
    const QVariant code = list.currentData();
    return code.isValid() ? static_cast<std::uint8_t>(code.toUInt()) : kDefaultDialCode;
}

}  // namespace qv
