// A mail driver that sends nothing. It notes each call as one line of the file that QV_MAIL_LOG names, and
// answers as the test has arranged:
//  - QV_MAIL_PRESENCE: what QVCHECKFORPRESENCE returns (default 0)
//  - QV_MAIL_OPEN: the answers of QVOPENSESSION in turn, such as "1 1 0"; the last one repeats (default 0).
//    A -1 is told of in the program's box, without an icon.
//  - QV_MAIL_REFUSE: a recipient whom QVSENDMESSAGE refuses, in the program's box, failing the send
// Built with QV_INCOMPLETE it lacks QVCLOSESESSION.

#include "maildrv/qvxmail.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QvxMailMessageBox gShowBox = nullptr;

std::string Variable(const char* name, const char* fallback = "")
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

/// One line of the log, whatever the texts hold.
void Note(std::string line)
{
    for (std::size_t at = line.find_first_of("\r\n"); at != std::string::npos;
         at = line.find_first_of("\r\n", at))
        line.replace(at, 1, line[at] == '\r' ? "\\r" : "\\n");
    if (FILE* log = std::fopen(Variable("QV_MAIL_LOG", "/dev/null").c_str(), "a")) {
        std::fputs((line + '\n').c_str(), log);
        std::fclose(log);
    }
}

/// The first of the answers, which the next call does not see again unless it is the last.
int NextAnswer(const char* name)
{
    std::string answers = Variable(name, "0");
    const std::size_t blank = answers.find(' ');
    const int answer = std::atoi(answers.substr(0, blank).c_str());
    if (blank != std::string::npos)
        setenv(name, answers.substr(blank + 1).c_str(), 1);
    return answer;
}

}  // namespace

extern "C" {

int16_t QVCHECKFORPRESENCE(void)
{
    Note("presence");
    return static_cast<int16_t>(std::atoi(Variable("QV_MAIL_PRESENCE", "0").c_str()));
}

int16_t QVOPENSESSION(const char* name, const char* password)
{
    Note(std::string("open ") + name + ' ' + password);
    const int answer = NextAnswer("QV_MAIL_OPEN");
    if (answer == -1 && gShowBox != nullptr)
        gShowBox("Login Failure", "The mail server cannot be reached.", QVXMAIL_ICON_NONE);
    return static_cast<int16_t>(answer);
}

#ifndef QV_INCOMPLETE
void QVCLOSESESSION(void)
{
    Note("close");
}
#endif

int16_t QVSENDMESSAGE(const char* const* recipients, char* subject, const char* text, int16_t interactive)
{
    std::string line = "send " + std::to_string(interactive) + " [" + subject + "] to";
    for (const char* const* recipient = recipients; recipient != nullptr && *recipient != nullptr;
         ++recipient)
        line += std::string(" ") + *recipient;
    Note(line + " : " + (text != nullptr ? text : ""));
    const std::string refused = Variable("QV_MAIL_REFUSE");
    if (refused.empty() || line.find(' ' + refused) == std::string::npos)
        return 0;
    if (gShowBox != nullptr)
        gShowBox("Send Error", ("The server refused " + refused + ".").c_str(), QVXMAIL_ICON_EXCLAMATION);
    return -1;
}

void QVSETMESSAGEBOX(QvxMailMessageBox show)
{
    gShowBox = show;
}
}
