/*
 * Joins a number field and a list of dial codes to the stored dial settings and to the dialing
 * dialog. The codes are loaded first, then fill the list; the chosen code is read back from the
 * item's data, not from its name.
 */
#include "editing/ui/dialer/DialCodeCombo.h"

#include "editing/dialing/DialCodes.h"
#include "editing/ui/dialer/DialingDialog.h"
#include "storage/Messages.h"
#include "widgets/AnsiEdit.h"
#include "widgets/QtText.h"

#include <QComboBox>

#include <utility>

namespace qv {

void ReportDialSettingsFailure()
{
    // The error is cleared whatever it was, but only a failed lock brings up a message here.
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
    // The first item is the fallback, since SelectDialCode leaves the selection alone for a code
    // that is not in the list.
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

bool ShowLastNumberIn(TAnsiEdit& number, QComboBox& list)
{
    const std::optional<LastNumber> last = ReadLastNumber();
    if (!last) {
        ReportDialSettingsFailure();
        return false;
    }
    number.SetAnsiText(last->number);
    SelectDialCode(list, last->code);
    return true;
}

DialingResult DialFromFields(const TAnsiEdit& number, const QComboBox& list, const TDialCodes& codes,
                             QWidget* parent)
{
    const std::string typed = number.AnsiText();
    const std::uint8_t code = GetSelectedDialCode(list);
    // An empty field is not stored, so the previous number is kept. A failed store is reported
    // without stopping the call.
    if (!typed.empty() && !StoreLastNumber(typed, code))
        ReportDialSettingsFailure();
    return RunDialing(codes.Rules().settings, BuildDialString(typed, code, codes.Rules()), parent);
}

}  // namespace qv
