#pragma once

/* The contract between Quorvane and its network library, libqvnet.so. It is plain C, so that a site can put a
 * library of its own in the place of ours.
 *
 * The host calls INITIALIZENET, QVOpenSocket and StartListeningForMsg once each, in that order, and
 * ShutDownNet before it unloads the library. All calls come from one thread, and the library calls back only
 * from within them. Texts are in code page 1252. Numbers in buffers are little-endian.
 *
 * A notice is a hint: it may be lost, and whoever receives one checks it. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QVNET_NOTICE_SIZE = 54,
    QVNET_MAX_USERS = 256,
    QVNET_MAX_GROUPS = 48,
    QVNET_NAME_SIZE = 12,
    QVNET_DESCRIPTION_SIZE = 62,
};

typedef struct QvNetHost {
    void* context; /* passed to both functions */

    /* Takes a notice from another workstation. The bytes last for the call only, which must not enter the
     * library again. */
    void (*receive)(void* context, const unsigned char* notice, size_t size);

    /* The directory, ending in '/', of the system whose database is open now; empty while there is none. The
     * text lasts until the next call. */
    const char* (*systemDirectory)(void* context);
} QvNetHost;

/* Users and groups are numbered by their places in `names`. A name is padded with NULs and has none when it
 * fills its field. The first `count` bytes of `order` are the numbers in the order of the names. */

typedef struct QvNetUsers {
    unsigned char count[2];
    unsigned char unused2[352];
    unsigned char order[QVNET_MAX_USERS];
    char names[QVNET_MAX_USERS][QVNET_NAME_SIZE];
    unsigned char unused3682[1536];
} QvNetUsers;

typedef struct QvNetGroups {
    unsigned char count[2];
    unsigned char unused2[18];
    unsigned char order[QVNET_MAX_GROUPS];
    char names[QVNET_MAX_GROUPS][QVNET_NAME_SIZE];
    unsigned char members[QVNET_MAX_GROUPS][QVNET_MAX_USERS / 8]; /* bit n is user n */
} QvNetGroups;

typedef struct QvNetDescriptions {
    char users[QVNET_MAX_USERS][QVNET_DESCRIPTION_SIZE]; /* their full names */
    char groups[QVNET_MAX_GROUPS][QVNET_DESCRIPTION_SIZE];
} QvNetDescriptions;

/* 0 when the library is ready. It keeps a copy of *host. */
int INITIALIZENET(const QvNetHost* host, size_t noticeSize);

/* 0 when notices can pass. None that was sent before this call will be received. */
int QVOpenSocket(void);

/* A descriptor, which the library owns, or -1. The host calls ProcessPotentialMsg whenever it is readable. */
int StartListeningForMsg(void);

/* Optional. Hands the host each notice that has arrived, oldest first. */
void ProcessPotentialMsg(void);

/* Copies the notice and passes it to the other workstations. The sender does not receive it. */
void SendQVNetMessage(const unsigned char* notice);

void ShutDownNet(void);

/* Writes a name for the network, cut to fit and terminated. */
void QVGETNETNAME(char* name, size_t size);

/* Optional. Likewise for the service that QVReadBindery asks; 0 when there is none. */
int QVGetNameOfNameService(char* name, size_t size);

/* Optional. Fills the three buffers, which the host has cleared, with the network's users and groups. */
void QVReadBindery(QvNetDescriptions* descriptions, QvNetGroups* groups, QvNetUsers* users);

#ifdef __cplusplus
}

static_assert(sizeof(QvNetUsers) == 5218 && sizeof(QvNetGroups) == 2180 &&
              sizeof(QvNetDescriptions) == 18848);
#endif
