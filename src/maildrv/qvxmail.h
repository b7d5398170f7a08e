#pragma once

/* The contract between Quorvane and its mail drivers, libqvvim.so and libqvmapi.so. Both export the same four
 * entry points; the program loads one of them by name, binds the four and calls nothing else in it. It is
 * plain C, so that a site can put a driver of its own in the place of ours.
 *
 * All calls come from one thread, one at a time. Texts are in code page 1252 and NUL-terminated. Each driver
 * shows its own error messages; the program adds none. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QVXMAIL_SUBJECT_SIZE = 81, /* the caller's subject buffer: at most 80 characters and the NUL */
};

/* 0 when the driver's mail system is configured, -1 when it is not. */
int16_t QVCHECKFORPRESENCE(void);

/* Logs in for sending without a dialog. 0: the session is open; 1: the name or password was refused and the
 * caller may ask the user again; -1: the driver failed and has told the user. */
int16_t QVOPENSESSION(const char* name, const char* password);

/* Ends the session that QVOPENSESSION opened and releases what it took. */
void QVCLOSESESSION(void);

/* Sends one message to every recipient. `recipients` is an array of addresses ended by a null pointer, and
 * may itself be null; `text` may be null. The driver may shorten the subject in the caller's buffer. With
 * `interactive`, the mail system's own window is shown, which logs in by itself; without it, the message goes
 * at once through the session that QVOPENSESSION opened. 0: handed over, or left unsent by the user; -1: the
 * driver failed and has told the user. */
int16_t QVSENDMESSAGE(const char* const* recipients, char* subject, const char* text, int16_t interactive);

/* How a driver shows its messages: a message box without owner, with an OK button. The caption and text are
 * in code page 1252; the text may hold "\r\n". */
enum {
    QVXMAIL_ICON_NONE = 0,
    QVXMAIL_ICON_EXCLAMATION = 1,
};
typedef void (*QvxMailMessageBox)(const char* caption, const char* text, int icon);

/* Optional, and bound by the program when a driver has it: the program's own message box, which the driver
 * calls until it is given another or null. Without one the driver writes its messages on standard error. */
void QVSETMESSAGEBOX(QvxMailMessageBox show);

/* How the program stays alive while a driver waits for the mail server or the mail program, which can take
 * long. While it waits, the driver calls it every so often with `waiting` non-zero; the program handles its
 * events and answers non-zero once the user has asked to stop (Esc). The driver then breaks off and reports
 * the login or the send as failed, in its own box. When the wait is over, the driver calls it once with
 * `waiting` 0, and takes no heed of the answer; its boxes come after that call.
 *
 * Optional, and bound by the program when a driver has it, as QVSETMESSAGEBOX; null, or never set, and the
 * driver waits without calling. */
typedef int (*QvxMailProgress)(int waiting);
void QVSETPROGRESS(QvxMailProgress progress);

#ifdef __cplusplus
}
#endif
