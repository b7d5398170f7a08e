#pragma once

#include "transfer/ui/TransferDialog.h"

#include <array>

class QRadioButton;

namespace qv {

/// "Import": reads our own export file or an archive, a delimited text file, or what the IntelliLink
/// translator makes of another program's files, into the open database. The ASCII pane says what the
/// file's lines are: all of one type, or of several types that each line names in its Type field ("Mixed",
/// as the dialog opens), and in which order their fields stand; a field that the type needs cannot be taken
/// out of the order.
///
/// OK opens the file read-only, stores the settings, and runs the import with the dialog as its progress;
/// the dialog closes when the run is over, whatever it met (the run has said what). A file that cannot be
/// opened, or an IntelliLink file name that cannot be a file's, keeps it open.
class TImportDialog : public TTransferDialog {
    Q_OBJECT

public:
    TImportDialog(TDatabaseSession& session, QWidget* parent);
    ~TImportDialog() override;

    /// The lines name their types.
    bool Mixed() const { return mixed_; }
    /// The type of every line, when they are not mixed; the type whose order the pane shows.
    EntryType AsciiType() const { return asciiType_; }
    /// Entries changed after it are changed since the last export: the "Date" beside the database.
    PackedDateTime LastExportDate() const { return lastExportDate_; }

    void accept() override;

protected:
    OrderPrefix KeyPrefix() const override { return OrderPrefix::Import; }
    void CreateTypePane(TransferType type, QWidget& pane) override;
    void DestroyTypePane(TransferType type) override;
    std::optional<QString> ChooseFile(const FileChoice& choice) override;
    void ReadSettings() override;
    bool WriteSettings(TransferType type) override;
    std::unique_ptr<TFieldPicker> MakeFieldPicker(QListWidget& omit, TDragListBox& include,
                                                  QAbstractButton& add, QAbstractButton& remove) override;

private:
    void MakeTypeButtons(QWidget& pane);
    void ChooseAsciiType(EntryType type);
    void ChooseMixed();
    bool RunImport(TransferType type);

    bool mixed_ = true;
    EntryType asciiType_ = EntryType::Schedule;
    PackedDateTime lastExportDate_;
    /// Schedule, Task, Note, Address, Message and Mixed, while the ASCII pane is on view.
    std::array<QRadioButton*, 6> typeButtons_{};
};

}  // namespace qv
