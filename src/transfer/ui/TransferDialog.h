#pragma once

#include "transfer/TransferPrompts.h"
#include "widgets/PagedDialog.h"
// moc cannot read the C++20 library headers under these, and needs only the classes.
#ifndef Q_MOC_RUN
#include "storage/userdef/RecentPaths.h"
#include "storage/userdef/UserParts.h"
#include "transfer/ilink/IntelliLinkTransfer.h"
#include "transfer/settings/TransferSettings.h"
#endif

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace qv {

class TDatabaseBusy;
class TDatabaseSession;
class TDragListBox;
class TFieldPicker;
class TThermometer;

/// The row of the type list, and the kind of file a transfer reads or writes.
enum class TransferType : std::int8_t { None = -1, Own, Ascii, ILink, Archive };

/// What a file dialog of the transfers is to offer.
struct FileChoice {
    QString title;
    QString path;              ///< the name in the field
    QStringList filters;       ///< in Qt's form: "Export Files (*.exp)"
    QString defaultExtension;  ///< without its dot
};

/// Turns a filter text of the string table, "Text (*.txt)|*.txt|...|", whose last character separates its
/// parts, into Qt's filters.
QStringList FileFiltersOf(const QString& table);
/// The filter of an IntelliLink file field, made from the application's default file name ("*.CAL" gives
/// "*.CAL (*.CAL)"), and its default extension.
FileChoice ILinkFileChoice(const std::string& defaultName);

/// The base of the Import and Export dialogs: the types down the left, the pane of the chosen type beside
/// them, the file field with Browse, the ASCII pane's field orders, the IntelliLink pane with its translator,
/// and, while a run goes, the thermometer with Cancel in place of the pane. It is the progress of the runs
/// it starts: Esc, Cancel and the close box then set the cancel flag, and the dialog stays open.
///
/// The settings of the user's profile are read before the first pane is made (a subclass may read them as it
/// is built), and WriteSettings stores them just before a run. The user-information record's transfer
/// directory and base name make the default file name; the record stays locked for modification while the
/// dialog exists, and is written back as it closes.
class TTransferDialog : public TPagedDialog, public TTransferProgress {
    Q_OBJECT

public:
    /// Offers the types from Own on, one for each topic of the manual given, each with its picture above its
    /// caption.
    TTransferDialog(const QString& title, QWidget* parent, TDatabaseSession& session,
                    const std::vector<HelpContext>& paneHelp);
    ~TTransferDialog() override;

    /// False when the user's records could not be read: ErrorCode says why, and the dialog is not to be run.
    bool IsUsable() const { return recordsLoaded_; }

    TransferType CurrentType() const { return type_; }
    /// Chooses the type as the user would, in the list.
    bool ChooseType(TransferType type) { return ShowPage(static_cast<int>(type)); }
    /// The full name of the transfer file, as the pane last stored it.
    const std::string& Path() const { return path_; }
    TransferSettings& Settings() { return settings_; }
    const TransferSettings& Settings() const { return settings_; }
    /// The translator, once the IntelliLink type has been chosen and it was found.
    TTranslator* Translator() const { return translator_.get(); }
    const std::vector<ILinkAppNode>& Applications() const { return applications_; }
    /// The chosen application and files, with the port and RAM-card flag, for a run.
    ILinkTarget Target() const;
    /// Whether every IntelliLink file name that the application takes is fit for a file.
    bool CheckILinkFileNames() const;
    bool Running() const { return running_; }
    bool Cancelled() const { return cancelled_; }

    // The progress of a run.
    void ShowProgress(ProgressPane pane, std::uint32_t total) override;
    void SetLabel(std::string_view label) override;
    void SetProgress(std::uint32_t done, std::uint32_t total) override;
    bool Pump() override;
    void HideProgress() override;
    /// How often Pump lets events in.
    static constexpr int kPumpMilliseconds = 50;

    /// Cancel, Esc and the close box: while a run goes, they set the cancel flag and close nothing.
    void reject() override;

protected:
    /// 'X' or 'I': whose field orders the ASCII pane shows.
    virtual OrderPrefix KeyPrefix() const = 0;
    /// Makes the pane's widgets in PaneLayout(). A subclass adds its own first and then calls the base, which
    /// adds the file field, the field picker or the IntelliLink fields, and ends with FillTypePane.
    virtual void CreateTypePane(TransferType type, QWidget& pane);
    /// Stores the pane (SavePaneData) and forgets its widgets, which go with the page.
    virtual void DestroyTypePane(TransferType type);
    /// The file dialog: the name chosen, or nothing when cancelled.
    virtual std::optional<QString> ChooseFile(const FileChoice& choice) = 0;
    /// Reads the pane's widgets back: the file name and its directory and base name, the ASCII row, the
    /// IntelliLink choices.
    virtual void SavePaneData(TransferType type);
    /// Reads the [Export] section of the user's profile, and the mark of the last export beside the database.
    virtual void ReadSettings();
    /// Shows the stored values in the pane's widgets.
    virtual void FillTypePane(TransferType type);
    /// Writes the [Export] section: the orders when the ASCII pane was shown, the IntelliLink keys when there
    /// is a translator.
    virtual bool WriteSettings(TransferType type);

    /// The ASCII pane's field picker. The Import dialog makes its own, which knows the fields that a line
    /// must give.
    virtual std::unique_ptr<TFieldPicker> MakeFieldPicker(QListWidget& omit, TDragListBox& include,
                                                          QAbstractButton& add, QAbstractButton& remove);
    /// The ASCII pane's type combo, while the pane is on view.
    QComboBox* AsciiTypeCombo() const { return asciiType_; }
    /// Stores the Include list into the row of the type on view, and shows that row again in both lists.
    void StoreAsciiOrder() { StoreAsciiRow(); }
    void ShowAsciiOrder() { LoadAsciiRow(); }

    /// The layout of the pane on view, into which CreateTypePane puts its widgets.
    QVBoxLayout& PaneLayout() const { return *paneLayout_; }
    /// The file field of the pane on view, or null.
    QLineEdit* FileField() const { return fileField_; }
    QPushButton* BrowseButton() const { return browse_; }
    /// The field order that the ASCII pane edits.
    FieldOrders& Orders() { return settings_.Orders(KeyPrefix()); }
    TDatabaseSession& Session() const { return session_; }
    /// As ReadSettings found it beside the database: whether an own-format export has been made since the
    /// last own-format import, and when the first was.
    const ExportMark& LastExportMark() const { return exportMark_; }
    /// Set by the subclass for the length of a run.
    void SetRunning(bool running) { running_ = running; }
    QPushButton* OkButton() const;
    /// The file's default name: the user's transfer directory and base name with the type's extension.
    std::string DefaultPath(TransferType type) const;
    /// The transfer directory and base name, as SavePaneData keeps them.
    const TUserInfoRecord& UserInfo() const { return userInfo_; }

    void EnterPage(int index, QWidget& page) override;
    bool LeavePage(int index) override;
    /// Gives the page area the size of the largest pane before the first is entered.
    void showEvent(QShowEvent* event) override;

private:
    void StartIntelliLink();
    void Browse();
    void BrowseILink(std::size_t kind);
    void OnAsciiTypeChanged(int row);
    void StoreAsciiRow();
    void LoadAsciiRow();
    void ChooseApplication(int row);
    void RunOptions();
    void MakeFileField(QWidget& pane);
    void MakeAsciiPane(QWidget& pane);
    void MakeILinkPane(QWidget& pane);
    void MakeMissingEnginePane();
    void ForgetPaneWidgets();

    TDatabaseSession& session_;
    TransferSettings settings_;
    TUserInfoRecord userInfo_;
    TRecentPathsRecord recentPaths_;
    bool recordsLoaded_ = false;
    bool settingsRead_ = false;
    bool ordersShown_ = false;  ///< the ASCII pane was on view, so its orders are the user's
    bool firstILink_ = true;
    bool sized_ = false;
    bool sizing_ = false;  ///< the panes are being made off screen, to be measured
    ExportMark exportMark_;
    std::unique_ptr<TTranslator> translator_;
    std::vector<ILinkAppNode> applications_;
    int application_ = -1;  ///< in applications_
    bool changeFieldMappings_ = false;

    TransferType type_ = TransferType::None;
    std::string path_;  ///< ANSI
    /// The path that the pane filled in by itself; while the field still shows it, a change of type gives it
    /// the new type's extension.
    std::string defaultPath_;

    // The widgets of the pane on view.
    QVBoxLayout* paneLayout_ = nullptr;
    QLineEdit* fileField_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* asciiType_ = nullptr;
    int asciiRow_ = 0;  ///< the entry type whose row the lists show
    QListWidget* omitList_ = nullptr;
    TDragListBox* includeList_ = nullptr;
    std::unique_ptr<TFieldPicker> picker_;
    QComboBox* applicationCombo_ = nullptr;
    std::array<QLineEdit*, 4> iLinkFiles_{};
    std::array<QPushButton*, 4> iLinkBrowse_{};
    std::array<QLabel*, 4> iLinkLabels_{};
    QCheckBox* mappings_ = nullptr;
    QPushButton* options_ = nullptr;

    // The thermometer pane of a run.
    QWidget* progressPane_ = nullptr;
    QLabel* progressTitle_ = nullptr;
    TThermometer* thermometer_ = nullptr;
    std::unique_ptr<TDatabaseBusy> busy_;
    std::vector<QPointer<QWidget>> disabledForRun_;  ///< to enable again when the run ends
    QElapsedTimer sincePump_;
    bool running_ = false;
    bool cancelled_ = false;
};

/// The types' extensions, with their dots: ".EXP" and ".ASC"; empty for IntelliLink.
std::string_view TransferExtension(TransferType type);

}  // namespace qv
