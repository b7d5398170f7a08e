#pragma once

#include "transfer/ui/TransferDialog.h"
#ifndef Q_MOC_RUN
#include "transfer/export/ExportRun.h"
#endif

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QRadioButton;

namespace qv {

class TBitmapButton;
class TDateEdit;
class TEntrySelection;
class TViewSearch;

inline constexpr HelpContext kExportOwnHelp{540};
inline constexpr HelpContext kExportAsciiHelp{545};
inline constexpr HelpContext kExportILinkHelp{550};
inline constexpr HelpContext kExportArchiveHelp{567};

/// What an archive does with the entries.
enum class ArchiveAction : std::uint8_t { ExportOnly, ExportAndDelete, DeleteOnly };

/// "Export": which entries (the view's selection, those of a search, or all), the type of file, and the
/// file. OK writes it, or for an archive writes it and deletes what it wrote; the runs tell the user of their
/// failures, and the dialog closes once they did. A file name that cannot be used, or an overwrite that the
/// user refuses, keeps it open.
///
/// The export search starts from the active view's search, and is the program's current search for as long
/// as the dialog exists.
class TExportDialog : public TTransferDialog {
    Q_OBJECT

public:
    /// `active` is the active view's search, null when there is no view.
    TExportDialog(QWidget* parent, TDatabaseSession& session, const TViewSearch* active,
                  TEntrySelection& selection);
    ~TExportDialog() override;

    TExportRun& ExportRun() { return run_; }
    /// Whether OK deleted entries, so that the views are to be told.
    bool EntriesDeleted() const { return entriesDeleted_; }

    void accept() override;

protected:
    OrderPrefix KeyPrefix() const override { return OrderPrefix::Export; }
    void CreateTypePane(TransferType type, QWidget& pane) override;
    std::optional<QString> ChooseFile(const FileChoice& choice) override;
    void SavePaneData(TransferType type) override;
    void FillTypePane(TransferType type) override;
    void showEvent(QShowEvent* event) override;

private:
    void ChooseWhich(ExportChoice which);
    void RunSearch(int button);
    void RefreshSearchButtons();
    void ChooseArchiveAction(ArchiveAction action);
    /// The two dates, when their boxes are checked; false after telling the user of one that is unreadable.
    bool ReadDates();
    /// Runs the writers of the type, into the file when there is one. An archive closes the file itself, and
    /// leaves `file` empty.
    void RunExport(std::optional<FileHandle>& file);

    TExportRun run_;
    std::optional<TExportRun::TPublished> published_;
    TEntrySelection& selection_;
    ArchiveAction archiveAction_ = ArchiveAction::ExportOnly;
    bool entriesDeleted_ = false;
    bool whichChosen_ = false;

    std::array<QRadioButton*, 3> which_{};
    std::array<TBitmapButton*, 6> searchButtons_{};
    QCheckBox* modifiedSinceBox_;
    QCheckBox* datedBeforeBox_;
    TDateEdit* modifiedSince_;
    TDateEdit* datedBefore_;

    // The widgets of the pane on view.
    QRadioButton* theirNames_ = nullptr;
    QRadioButton* allNames_ = nullptr;
    std::array<QRadioButton*, 3> archiveActions_{};
};

}  // namespace qv
