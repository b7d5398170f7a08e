#pragma once

/* libqvmail.so, the mail layer under both mail drivers. It sends through the SMTP server that WIN.INI [MAIL]
 * names, and hands an interactive send to the desktop's mail program (xdg-email). It has two faces over one
 * core: the message face that libqvvim.so links, with the interactive SMISendMail beside it, and the simple
 * face that libqvmapi.so loads by name.
 *
 * WIN.INI [MAIL]:
 *   Server   smtp://host[:port] (STARTTLS) or smtps://host[:port] (TLS from the start). Plain SMTP is
 *            taken only from a server on this machine; any other must offer TLS.
 *   From     the sender's address; without it the login name, when that is an address.
 *   CAFile   the certificates that the server's must lead to, in place of the system's.
 *   User     the login name of the message face, whose sessions take only a password.
 *
 * All calls come from one thread. Texts are code page 1252 and NUL-terminated unless a length is given.
 *
 * An address is plain local@domain in ASCII: no display name, no comment, no quoted part, nothing that a
 * header could read otherwise than the envelope does. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The message face ---- */

typedef uint32_t QvmStatus;

/* The status numbers. 0 is success; the driver takes any status whose low 16 bits are 0 as success. */
enum {
    QVM_OK = 0,
    QVM_NOT_STARTED = 1, /* qvmStart was not called */
    QVM_NO_MEMORY = 2,
    QVM_NOT_SET_UP = 3,        /* no usable [MAIL] Server */
    QVM_SERVER_DOWN = 4,       /* the server cannot be reached */
    QVM_CERTIFICATE = 5,       /* the server's certificate cannot be verified */
    QVM_NO_ENCRYPTION = 6,     /* a server elsewhere that offers no TLS */
    QVM_BAD_HANDLE = 7,        /* no such session or message */
    QVM_RECIPIENT_REFUSED = 8, /* the server refused a recipient */
    QVM_SERVER_REFUSED = 9,    /* the server refused the message or broke off */
    QVM_LOGIN_REFUSED = 11,    /* the server refused the name or password */
    QVM_BAD_ADDRESS = 12,      /* an address that may not go into a header */
    QVM_BAD_TEXT = 13,         /* a subject with a line break, or text cut short */
    QVM_NO_RECIPIENT = 14,
    QVM_UNKNOWN_ITEM = 15,    /* an item, capability or message type that the layer does not know */
    QVM_NO_SENDER = 16,       /* neither [MAIL] From nor a login name that is an address */
    QVM_NO_MAIL_PROGRAM = 17, /* the desktop's mail program is missing or failed */
    QVM_BUFFER_TOO_SMALL = 18,
    QVM_ADDRESS_NOT_ASCII = 19, /* an address with letters that the server may not take */
    QVM_STOPPED = 20,           /* the user stopped the wait for the server or the mail program */
    QVM_NO_PASSWORD = 23,       /* a login needs a password */
    QVM_LEFT_UNSENT = 131,      /* SMISendMail: the user left without sending */
};

/* Capabilities. */
enum {
    QVM_CAP_SUBJECT_LIMIT = 46, /* uint32_t: the longest subject that the layer takes */
    QVM_CAP_PROVIDER = 72,      /* the layer's name, at most 15 characters and the NUL: "CCMAIL", which tells
                                   a driver that qvmStatusText has words for every status */
};

/* Items of a message. */
enum {
    QVM_ITEM_BODY = 62,
    QVM_ITEM_SUBJECT = 91,
    QVM_ITEM_TO = 97,
};

#define QVM_MESSAGE_MAIL "VIM_MAIL"
#define QVM_TEXT_UNWRAPPED "VIM_UNWRAPPED_TEXT"

/* One recipient. The layer reads `address` alone; the rest is zero or as the driver fills it. An empty
 * address names nobody. */
typedef struct QvmRecipient {
    int32_t kind;     /* 101 */
    int32_t nameType; /* 55 */
    char name[256];
    char address[1024];
    int32_t addressType; /* 55 */
    char extra[1024];
} QvmRecipient;

/* The text of a message: `length` bytes at `text`. */
typedef struct QvmTextItem {
    uint32_t length;
    const char* text;
    uint64_t reserved;
} QvmTextItem;

/* Start and Stop nest; everything else needs a start that has not been stopped. Starting reads [MAIL]; a
 * [MAIL] that names no usable server fails the session's login, with QVM_NOT_SET_UP. */
QvmStatus qvmStart(void);
QvmStatus qvmStop(void);

/* The host's keep-alive for every face: see QVSETPROGRESS in qvxmail.h, whose form it has. A stop that it
 * asks for ends the wait with QVM_STOPPED (or, in the simple face, QVMAPI_FAILURE). Null: waits without
 * calling. */
typedef int (*QvmProgress)(int waiting);
void qvmSetProgress(QvmProgress progress);

QvmStatus qvmQueryCapability(int32_t capability, uint16_t size, void* result);

/* The server and the login name for qvmOpenSession. */
QvmStatus qvmDefaultSession(uint16_t pathSize, char* path, uint16_t nameSize, char* name);

/* Logs in to the server at `path` (a [MAIL] Server form) and keeps the login for the session's messages: a
 * wrong password comes back here, as QVM_LOGIN_REFUSED. `version` and `charset` are the caller's, and not
 * checked. */
QvmStatus qvmOpenSession(const char* path, const char* name, const char* password, int32_t version,
                         int32_t charset, uint32_t* session);
QvmStatus qvmCloseSession(uint32_t session);

/* The words for a status, and in `extended` what the server said when that status last came back, or an empty
 * string. */
QvmStatus qvmStatusText(int32_t reserved, QvmStatus status, uint16_t size, char* text, uint16_t extendedSize,
                        char* extended);

QvmStatus qvmCreateMessage(uint32_t session, const char* type, uint32_t* message);

/* QVM_ITEM_SUBJECT: `length` bytes of `value`, up to a NUL. */
QvmStatus qvmSetHeader(uint32_t message, int32_t item, uint16_t length, const char* value);

/* QVM_ITEM_TO. The address is checked here: QVM_BAD_ADDRESS. */
QvmStatus qvmAddRecipient(uint32_t message, int32_t item, const QvmRecipient* recipient);

/* QVM_ITEM_BODY with QVM_TEXT_UNWRAPPED. */
QvmStatus qvmAddItem(uint32_t message, int32_t item, const char* itemType, int32_t reserved1,
                     int32_t reserved2, const QvmTextItem* text);

/* Sends the message to all its recipients at once. It stays open until qvmCloseMessage. */
QvmStatus qvmSendMessage(uint32_t message, int32_t reserved1, int32_t reserved2);
QvmStatus qvmCloseMessage(uint32_t message);

/* ---- The interactive send ---- */

typedef struct QvSmiRecipient {
    int32_t kind; /* 1 */
    int32_t reserved1;
    const char* address;
    int32_t reserved2;
    int32_t reserved3;
} QvSmiRecipient;

/* Opens the desktop's mail program on a new message; needs no start and no session. QVM_OK when it was
 * opened; the user sends the message from there. */
uint32_t SMISendMail(uint32_t session, uint32_t count, const QvSmiRecipient* recipients, uint32_t reserved1,
                     uint32_t reserved2, const char* subject, const char* text, uint32_t reserved3,
                     uint32_t reserved4, uint32_t reserved5);

/* ---- The simple face ---- */

/* Its results. */
enum {
    QVMAPI_DONE = 0,
    QVMAPI_USER_CANCELLED = 1,
    QVMAPI_FAILURE = 2,
    QVMAPI_LOGON_FAILED = 3,
    QVMAPI_NO_MEMORY = 5,
    QVMAPI_UNKNOWN_RECIPIENT = 14,
    QVMAPI_BAD_RECIPIENT_TYPE = 15,
    QVMAPI_INVALID_MESSAGE = 17,
    QVMAPI_INVALID_SESSION = 19,
    QVMAPI_NETWORK_FAILURE = 23,
    QVMAPI_INVALID_RECIPIENTS = 25,
};

/* Flags. */
enum {
    QVMAPI_LOGON_DIALOG = 1,
    QVMAPI_NEW_SESSION = 2,
    QVMAPI_SEND_DIALOG = 8, /* hand the message to the desktop's mail program */
};

enum { QVMAPI_TO = 1 };

/* One recipient: its address is `address`, or when that is null `name`. */
typedef struct QvMapiRecipient {
    uint32_t reserved;
    uint32_t recipientClass; /* QVMAPI_TO */
    const char* name;
    const char* address;
    uint32_t entryIdSize;
    const void* entryId;
} QvMapiRecipient;

typedef struct QvMapiMessage {
    uint32_t reserved;
    const char* subject;
    const char* noteText;
    const void* unused[4];
    uint32_t recipientCount;
    const QvMapiRecipient* recipients;
    const void* unused2[2];
} QvMapiMessage;

/* Logs in to [MAIL] Server as `name`. QVMAPI_LOGON_FAILED means the name or password was refused; any other
 * failure is the server's or the settings' (QVMAPI_NETWORK_FAILURE: not reached, not trusted or no TLS;
 * QVMAPI_FAILURE: no usable server set up, or stopped by the user). */
uint32_t MAPILogon(uintptr_t uiParam, const char* name, const char* password, uint32_t flags,
                   uint32_t reserved, uint32_t* session);
uint32_t MAPILogoff(uint32_t session, uintptr_t uiParam, uint32_t flags, uint32_t reserved);

/* Session 0 sends with the login that this process last made and has not logged off. */
uint32_t MAPISendMail(uint32_t session, uintptr_t uiParam, const QvMapiMessage* message, uint32_t flags,
                      uint32_t reserved);

#ifdef __cplusplus
}
#endif
