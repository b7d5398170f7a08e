#pragma once

/* The contract between Quorvane and its IntelliLink translator, libqvilx.so, which turns the intermediate
 * file into another application's file and back. The program loads the library by name for each transfer
 * dialog and looks every entry point up afresh at each call. It is plain C, so that a site can put a
 * translator of its own in the place of ours.
 *
 * All calls come from one thread, one at a time, and each takes first the session block, which the program
 * owns and the translator fills: the translator keeps there whatever it needs between calls, from
 * ILX_dStartUp to ILX_dShutDown. Texts are in code page 1252 and NUL-terminated; paths are the host's own.
 * Every call gives a status, 0 for success. The record arrays that the translator hands out are its own and
 * stay valid until its next call.
 *
 * The order of the calls: ILX_dStartUp and ILX_dGetAppList when the user first picks IntelliLink;
 * ILX_dSetValue, ILX_dSetApps and ILX_dBeginSession when a transfer starts; for each entry kind
 * ILX_dSetPIM, ILX_dGetSections, ILX_dSetSections, ILX_dSetFiles and ILX_dTranslate; ILX_dEndSession after
 * the last kind; ILX_dShutDown when the dialog closes. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QVILX_SESSION_SIZE = 462,
};

/* The block that carries a session from ILX_dStartUp to ILX_dShutDown. */
typedef struct QvIlxSession {
    unsigned char bytes[QVILX_SESSION_SIZE];
} QvIlxSession;

/* One application that the translator reaches: a record of QVILX_APP_RECORD_SIZE bytes, little-endian, at
 * these offsets. The program is one of them, under the name QVILX_OWN_APPLICATION. */
enum {
    QVILX_APP_RECORD_SIZE = 241,
    QVILX_APP_ID = 0,           /* u16, the id that ILX_dSetApps takes */
    QVILX_APP_OPTION_COUNT = 4, /* u16; above 0 the application has options */
    QVILX_APP_NAME = 8,         /* at most 25 characters and the NUL */
    QVILX_APP_NAME_SIZE = 26,
    QVILX_APP_FILE_NAMES = 108, /* the default files of Schedule, Task, Note and Address, separated by '|' */
    QVILX_APP_FILE_NAMES_SIZE = 127,
    QVILX_APP_KINDS = 235, /* u16 of QVILX_KIND_ bits */
};
#define QVILX_OWN_APPLICATION "Quorvane"

/* The entry kinds, as ILX_dSetPIM takes them and the kind bits of an application record name them. */
enum {
    QVILX_KIND_SCHEDULE = 1,
    QVILX_KIND_NOTE = 4,
    QVILX_KIND_ADDRESS = 8,
    QVILX_KIND_TASK = 16,
};

/* One section of an application's file: a record of QVILX_SECTION_RECORD_SIZE bytes. */
enum {
    QVILX_SECTION_RECORD_SIZE = 93,
    QVILX_SECTION_ID = 0,   /* u16, the id that ILX_dSetSections takes */
    QVILX_SECTION_NAME = 4, /* NUL-terminated */
    QVILX_SECTION_NAME_SIZE = 89,
};

/* What the program may tell the translator with ILX_dSetValue. */
enum {
    QVILX_VALUE_COM_PORT = 10, /* 1-4, the port of a hand-held device */
    QVILX_VALUE_RAM_CARD = 11, /* non-zero: the hand-held keeps its files on its RAM card */
};

/* The request of ILX_dGetAppList: every application, with the program among them. */
enum {
    QVILX_ALL_APPLICATIONS = 2048,
};

/* The one mode of ILX_dTranslate: the whole source file into the destination file. */
enum {
    QVILX_TRANSLATE_FILE = 2,
};

/* The statuses. The program shows any other than 0 and QVILX_SILENT with its number. */
enum {
    QVILX_OK = 0,
    QVILX_NO_ENGINE = 8, /* the translator cannot work here; the program offers no IntelliLink */
    QVILX_NO_MEMORY = 11,
    QVILX_NOT_INSTALLED = 19, /* as QVILX_NO_ENGINE */
    QVILX_SILENT = 25,        /* the user broke off; the program shows nothing */
    QVILX_NOT_STARTED = 30,   /* the session block was not started, or was shut down */
    QVILX_NO_SESSION = 31,    /* a transfer call outside ILX_dBeginSession and ILX_dEndSession */
    QVILX_UNKNOWN_APPLICATION = 32,
    QVILX_UNKNOWN_KIND = 33, /* a kind that is not one of QVILX_KIND_, or that an application lacks */
    QVILX_UNKNOWN_SECTION = 34,
    QVILX_UNKNOWN_VALUE = 35,
    QVILX_INCOMPLETE = 36,   /* ILX_dTranslate before the applications, kind, sections and files were set */
    QVILX_CANNOT_READ = 37,  /* the source file cannot be opened or read */
    QVILX_CANNOT_WRITE = 38, /* the destination file cannot be made or written */
    QVILX_NOT_INTERMEDIATE = 39, /* the source file is no intermediate file */
    QVILX_BAD_ARGUMENT = 40,     /* a null pointer, or a mode that is not QVILX_TRANSLATE_FILE */
};

/* Starts the translator in the session block. `install_directory` is where it was found, or empty;
 * `parent_window` is the native window that should own any window of the translator, or 0. */
uint16_t ILX_dStartUp(QvIlxSession* session, const char* install_directory, uintptr_t parent_window);

/* The applications, QVILX_APP_RECORD_SIZE bytes each. `request` is QVILX_ALL_APPLICATIONS. */
uint16_t ILX_dGetAppList(QvIlxSession* session, uint16_t request, const unsigned char** records,
                         uint16_t* count);

/* One of the QVILX_VALUE_ settings; the program takes no heed of the status. */
uint16_t ILX_dSetValue(QvIlxSession* session, uint16_t value_id, int32_t value);

/* The application whose file is read and the one whose file is written, by their ids. */
uint16_t ILX_dSetApps(QvIlxSession* session, uint16_t source, uint16_t destination);

uint16_t ILX_dBeginSession(QvIlxSession* session);

/* The entry kind of the next translation, one QVILX_KIND_ bit. */
uint16_t ILX_dSetPIM(QvIlxSession* session, uint16_t kind);

/* The sections of the kind in the source application's file (first) and in the destination's (second),
 * QVILX_SECTION_RECORD_SIZE bytes each. */
uint16_t ILX_dGetSections(QvIlxSession* session, const unsigned char** first, const unsigned char** second,
                          uint16_t* first_count, uint16_t* second_count);

/* The section chosen from each list, by its id. */
uint16_t ILX_dSetSections(QvIlxSession* session, uint16_t first, uint16_t second);

uint16_t ILX_dSetFiles(QvIlxSession* session, const char* source, const char* destination);

/* Writes the destination file. `mode` is QVILX_TRANSLATE_FILE; with `ask_field_mappings` non-zero a
 * translator that maps fields may ask the user how. */
uint16_t ILX_dTranslate(QvIlxSession* session, uint16_t mode, uint16_t ask_field_mappings);

/* The program takes no heed of these two statuses. */
uint16_t ILX_dEndSession(QvIlxSession* session);
uint16_t ILX_dShutDown(QvIlxSession* session);

#ifdef __cplusplus
}
#endif
