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

#ifdef __cplusplus
}
#endif
