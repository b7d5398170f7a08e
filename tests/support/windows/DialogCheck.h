#pragma once

#include <string>
#include <vector>

class QChar;
class QDialog;
class QString;
class QWidget;

namespace qv::test {

/// Opens the dialog (without running it modally) and says what is wrong with its look and its keyboard use;
/// nothing when all is well:
/// - a label, button or check box whose text does not fit it, with the dialog at its size hint and at the
///   size at which it is shown;
/// - a mnemonic letter that two widgets share, or a label's mnemonic without a buddy to go to;
/// - a field that the Tab key never reaches, or that has no objectName; of a set of exclusive buttons (radio
///   buttons of one group), Tab need reach only the checked one (the first when none is), and the arrow keys
///   must reach the others from it;
/// - an OK button that is not the default as the dialog opens.
/// The focus, and the checked button of each exclusive set, are as before afterwards; a dialog that was not
/// shown before is hidden again. Use it as
/// `EXPECT_THAT(CheckDialog(&dialog), IsEmpty());`.
std::vector<std::string> CheckDialog(QDialog* dialog);

/// The mnemonic letter of a text, in lower case: the letter after a single '&'; none when there is none.
QChar MnemonicOf(const QString& text);

/// What a label, button or group box shows.
QString TextOf(const QWidget* widget);

}  // namespace qv::test
