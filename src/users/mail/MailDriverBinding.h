#pragma once

#include "entries/Services.h"
#include "maildrv/qvxmail.h"
#include "platform/Library.h"
#include "platform/Paths.h"
#include "users/mail/MailLogin.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class TDatabaseSession;

/// The subject of a mail about an entry of the type: a fixed word for meetings, tasks and addresses, else
/// the first line of the text without its leading blanks. An interactive send of addresses has none, for the
/// user to write. At most 80 characters, and never a line break.
std::string MailSubject(EntryType type, std::string_view text, bool interactive);

/// The mail driver, while one is bound: then it is the session's mail service. WIN.INI [MAIL] chooses it:
/// "SMI" the VIM driver, else "MAPI" the MAPI driver. Without one, session.services.mail is null.
///
/// The driver tells the user of its own failures, in the program's message boxes when it takes them. The
/// entry that is mailed is saved whatever the mail does, and mail that did not go leaves the entry with its
/// recipients, in their Messages. A login that
/// the driver refuses is asked for again until it is taken or the user cancels; a cancel, or any other
/// failure to log in, unloads the driver for the rest of the run.
class MailDriverBinding : public TMail {
public:
    static constexpr char kVimDriverName[] = "libqvvim.so";
    static constexpr char kMapiDriverName[] = "libqvmapi.so";

    MailDriverBinding(TDatabaseSession& session, TMailPrompts& prompts) : session_(session), prompts_(prompts)
    {
    }
    MailDriverBinding(const MailDriverBinding&) = delete;
    MailDriverBinding& operator=(const MailDriverBinding&) = delete;
    ~MailDriverBinding() override { FreeMailDriver(); }

    /// Loads and binds the chosen driver from the directory, and keeps it only when it is complete and its
    /// mail system is there. Only a file that is there but cannot be loaded is reported.
    void BindMailDriver(const std::string& directory = ProgramDirectory());
    bool IsBound() const { return library_.has_value(); }
    void FreeMailDriver();

    /// Sends at once, through a session opened with the user's mail login. False when the login was cancelled
    /// or failed, or the driver failed to send.
    bool SendExternalMail(EntryType type, const std::vector<std::string>& addresses,
                          const std::string& text) override;

    /// Hands the mail to the mail system's own window, which logs in by itself.
    void SendInteractiveMail(EntryType type, const std::vector<std::string>& addresses,
                             const std::string& text) override;

    /// Opens a session with the login, asking again for as long as the driver refuses it; a login that was
    /// typed anew and then taken is stored, or, when the file may not be written, kept for the rest of the
    /// run. False after the driver was unloaded.
    bool OpenMailSession(TMailLoginFile& file, MailLogin& login);

private:
    struct Exports {
        decltype(::QVCHECKFORPRESENCE)* checkForPresence = nullptr;
        decltype(::QVCLOSESESSION)* closeSession = nullptr;
        decltype(::QVOPENSESSION)* openSession = nullptr;
        decltype(::QVSENDMESSAGE)* sendMessage = nullptr;

        // A driver may lack it; then it writes its messages on standard error.
        decltype(::QVSETMESSAGEBOX)* setMessageBox = nullptr;
    };

    static std::optional<Exports> FindExports(const TLibrary& library);
    bool Send(EntryType type, const std::vector<std::string>& addresses, const std::string& text,
              bool interactive);

    TDatabaseSession& session_;
    TMailPrompts& prompts_;

    /// The login that opened a session for a user whose stored login may not be changed: a proxy's for the
    /// user he works for.
    struct RunLogin {
        int user;
        MailLogin login;
    };
    std::optional<RunLogin> runLogin_;

    std::optional<TLibrary> library_;
    Exports exports_;
};

}  // namespace qv
