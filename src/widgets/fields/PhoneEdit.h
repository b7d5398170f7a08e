#pragma once

#include "widgets/fields/FieldEdit.h"

#include <functional>

namespace qv {

/// A phone number: any text, with the Phone Dialer in its context menu.
class TPhoneEdit : public TFieldEdit {
    Q_OBJECT

public:
    /// `textLength` counts the stored text's terminating zero.
    explicit TPhoneEdit(int textLength, QWidget* parent = nullptr);

    /// Dials the number, with the window over which the dialer opens. The dialer sets this when it exists;
    /// until then "Phone Dialer..." is greyed.
    using Dialer = std::function<void(QWidget* parent, const std::string& number)>;
    static inline Dialer gDialer;

    /// Runs the dialer with the field's text.
    void CmDial();

protected:
    void AddMenuCommands(QMenu& menu) override;
};

}  // namespace qv
