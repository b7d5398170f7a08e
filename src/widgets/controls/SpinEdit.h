#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

namespace qv {

class TNumberEdit;
class TQvSpin;

/// What the positions beyond a spin field's numbers mean.
enum SpinFlag : unsigned {
    kSpinNone = 0x1,  ///< the position below the numbers shows "None", and reads as 0
    kSpinLast = 0x2,  ///< the position above them shows "Last"
};

/// A number field with the spin button of the controls library beside it. An arrow of the button, or the Up
/// and Down keys in the field, step from the number that the field shows, also when the user has just typed
/// it. The field is the focus proxy, so a label's buddy may be the spin edit itself.
class TSpinEdit : public QWidget {
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    TNumberEdit* Edit() const { return edit_; }
    /// Null without the library.
    TQvSpin* Spin() const { return spin_; }

    /// The range of the numbers, the flags, and the position to show. With a flag the range gains the
    /// position at its top (see Maximum()).
    void SetRange(int minimum, int maximum, unsigned flags, int value);

    int Minimum() const { return minimum_; }
    /// Includes the extra position of kSpinNone or kSpinLast.
    int Maximum() const { return maximum_; }

    enum class Read { Value, Unreadable, OutOfRange };

    /// The value typed or stepped to: "None" reads 0, "Last" reads Maximum(). Unreadable text is answered
    /// with a beep when `report` is set; a value outside the range says nothing, and the dialog decides.
    Read GetValue(int& value, bool report = true);

    /// The text that a position shows.
    QString PositionText(int position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::int16_t> TypedPosition();
    void OnSpinChanged(int position);
    int NoneShift() const { return flags_ & kSpinNone ? 1 : 0; }

    TNumberEdit* edit_;
    TQvSpin* spin_ = nullptr;
    unsigned flags_ = 0;
    int minimum_ = 0;
    int maximum_ = 0;
    int lastPosition_ = 0;
    bool settingRange_ = false;
};

}  // namespace qv
