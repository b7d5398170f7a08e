/*
 * Shows the About box and, from its buttons, the credits and the system information. ShowAboutBox
 * finds or makes a splash window to stand behind them, disables it and runs the About dialog
 * modally. A button there hides About, runs the other dialog in its place and then closes About,
 * so ShowAboutBox returns only after the last of them is gone. The system information is gathered
 * at the click, from Qt and from the network service of gDatabase.
 */
#include "shell/about/AboutDialog.h"

#include "entries/DatabaseSession.h"
#include "resources/Version.h"
#include "users/notices/NetLibraryBinding.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <memory>

namespace qv {

namespace {

constexpr HelpContext kAboutHelp{155};
constexpr HelpContext kCreditsHelp{160};
constexpr HelpContext kSystemInfoHelp{165};

constexpr QSize kLogoSize{72, 72};
constexpr int kCreditsWidthInCharacters = 48;

/// Close in place of Cancel: these dialogs change nothing.
void UseCloseButton(QDialogButtonBox* buttons)
{
    // button() gives null for a box without Close, which is then left alone. As the default
    // button, Close answers the Enter key.
    if (QPushButton* close = buttons->button(QDialogButtonBox::Close)) {
        close->setObjectName(QStringLiteral("close"));
        close->setIcon(LoadIcon(picture::kCancel));
        close->setDefault(true);
    }
}

// Returns the label it was given, so that the call can be nested where the label is named or
// added.
QLabel* Centred(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString VersionText()
{
    return QStringLiteral("Version %1.%2.%3, build %4")
        .arg(gProgramVersion[0])
        .arg(gProgramVersion[1])
        .arg(gProgramVersion[2])
        .arg(gBuildNumber);
}

SystemInformation GatherSystemInformation()
{
    SystemInformation information;
    information.system =
        QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion();
    // Stays "None" unless the service is a NetLibraryBinding, is bound and gives a name that is
    // not empty. A dynamic_cast of null gives null, so a session without a network service ends
    // here too.
    information.network = QStringLiteral("None");
    if (const auto* binding = dynamic_cast<const NetLibraryBinding*>(gDatabase.services.network);
        binding != nullptr && binding->IsBound())
        if (const auto name = binding->NetworkName(); name && !name->empty())
            information.network = FromAnsi(*name);
    return information;
}

TAboutDialog::TAboutDialog(QWidget* parent)
    : TSplashDialog(QStringLiteral("About Quorvane"), kAboutHelp, parent,
                    QDialogButtonBox::Close | QDialogButtonBox::Help)
{
    setObjectName(QStringLiteral("aboutDialog"));
    auto* top = new QHBoxLayout;
    top->setSpacing(2 * top->spacing());
    auto* logo = Named(new QLabel(this), "logo");
    TBitmap picture = SplashPicture();
    // Only a vector picture is resized; any other keeps its own size. Keeping the ratio fits it
    // within the square: 200 x 100 becomes 72 x 36.
    if (picture.IsVector())
        picture.SetSize(picture.Size().scaled(kLogoSize, Qt::KeepAspectRatio));
    QPixmap pixmap = QPixmap::fromImage(picture.Render(devicePixelRatioF()));
    // Has to be the ratio that the picture was rendered with. At a ratio of 2, 144 pixels then
    // take 72 units on the screen; without it the logo would appear twice as large.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    logo->setPixmap(pixmap);
    logo->setAlignment(Qt::AlignTop);
    top->addWidget(logo);

    auto* texts = new QVBoxLayout;
    auto* product = Named(new QLabel(QStringLiteral("Quorvane"), this), "product");
    QFont large = product->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    product->setFont(large);
    texts->addWidget(product);
    texts->addWidget(Named(new QLabel(VersionText(), this), "version"));
    texts->addWidget(new QLabel(LoadText(StringId::ProductNotice), this));
    texts->addStretch();
    top->addLayout(texts, 1);
    Body()->addLayout(top);
    Body()->addSpacing(fontMetrics().lineSpacing() / 2);

    auto* more = new QHBoxLayout;
    auto* credits =
        Named(new QPushButton(LoadIcon(picture::kCredits), QStringLiteral("&Credits"), this), "credits");
    auto* systemInfo =
        Named(new QPushButton(LoadIcon(picture::kSystemInfo), QStringLiteral("&System Information"), this),
              "systemInfo");
    // A push button in a dialog is auto-default and would take the Enter key while it has the
    // focus. With this off for both, Enter stays with Close.
    credits->setAutoDefault(false);
    systemInfo->setAutoDefault(false);
    more->addWidget(credits);
    more->addWidget(systemInfo);
    more->addStretch();
    Body()->addLayout(more);
    UseCloseButton(ButtonBox());

    // Each shows its window over the splash in About's place.
    connect(credits, &QPushButton::clicked, this, [this] {
        // The next dialog gets About's parent and not About itself, which is hidden by now. exec
        // returns when that dialog is closed, and only then does reject finish About.
        hide();
        TCreditsDialog(parentWidget()).exec();
        reject();
    });
    connect(systemInfo, &QPushButton::clicked, this, [this] {
        hide();
        TSystemInfoDialog(GatherSystemInformation(), parentWidget()).exec();
        reject();
    });
}

TCreditsDialog::TCreditsDialog(QWidget* parent)
    : TSplashDialog(QStringLiteral("Credits"), kCreditsHelp, parent, QDialogButtonBox::Close)
{
    setObjectName(QStringLiteral("creditsDialog"));
    auto* text = Named(Centred(new QLabel(QStringLiteral("Quorvane was designed and written by its own small "
                                                         "team of developers, with thanks to everyone who "
                                                         "tried it out in their workgroups and told us "
                                                         "what they found."),
                                          this)),
                       "credits");
    // A label that wraps its words has no natural width and could come out narrow and tall.
    // Counting in characters lets the minimum follow the font.
    text->setMinimumWidth(kCreditsWidthInCharacters * fontMetrics().averageCharWidth());
    Body()->addWidget(text);
    Body()->addSpacing(fontMetrics().lineSpacing() / 2);
    Body()->addWidget(
        Centred(new QLabel(QStringLiteral("Built with Qt %1.").arg(QString::fromLatin1(qVersion())), this)));
    UseCloseButton(ButtonBox());
}

TSystemInfoDialog::TSystemInfoDialog(const SystemInformation& information, QWidget* parent)
    : TSplashDialog(QStringLiteral("System Information"), kSystemInfoHelp, parent, QDialogButtonBox::Close)
{
    setObjectName(QStringLiteral("systemInfoDialog"));
    QFormLayout* form = AddForm();
    form->addRow(QStringLiteral("Operating system:"), Named(new QLabel(information.system, this), "system"));
    form->addRow(QStringLiteral("Network:"), Named(new QLabel(information.network, this), "network"));
    UseCloseButton(ButtonBox());
}

void ShowAboutBox(QWidget* parent)
{
    // Stays empty when a splash window is already up, so that only one made here is destroyed on
    // return.
    std::unique_ptr<TSplashWindow> ownSplash;
    TSplashWindow* splash = TSplashWindow::Current();
    if (splash == nullptr) {
        ownSplash = std::make_unique<TSplashWindow>(parent != nullptr ? parent->window() : nullptr);
        splash = ownSplash.get();
    }
    splash->show();
    splash->raise();
    // Keeps the splash from taking clicks while the dialogs run. It is enabled again afterwards
    // because a splash that was already up outlives this call.
    splash->setEnabled(false);
    TAboutDialog(parent).exec();
    splash->setEnabled(true);
    splash->update();
}

}  // namespace qv
