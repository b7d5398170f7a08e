#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace qv {

/// The dialog editor's view of one spin button: its id and its style word.
struct SpinStyleRecord {
    QString id;
    std::uint32_t style = 0;
};

/// The spin button's own style bits as the editor writes them in a form: "SPNS_WRAP", or an empty text.
QString SpinFlagsText(std::uint32_t style);

/// "Spin Button Style...": the id of a spin button and whether it wraps around, with the style flags as the
/// form will hold them. The editor decides which ids it accepts; one that it refuses keeps the dialog open.
/// Confirming keeps the style's upper word and sets the lower one to the wrap bit alone.
class TSpinStyleDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxIdLength = 20;

    /// Answers whether the editor takes the text as the control's id.
    using IdCheck = std::function<bool(const QString& id)>;

    TSpinStyleDialog(const SpinStyleRecord& record, IdCheck acceptId, QWidget* parent = nullptr);

    /// The record as confirmed; what it was given until then.
    const SpinStyleRecord& Record() const { return record_; }

    void accept() override;

private:
    void FollowId();
    void FollowWrap();
    std::uint32_t ChosenStyle() const;

    SpinStyleRecord record_;
    IdCheck acceptId_;
    QLineEdit* id_ = nullptr;
    QCheckBox* wrap_ = nullptr;
    QLabel* flags_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace qv
