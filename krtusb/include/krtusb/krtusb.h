/* USB digital I/O device library: the four device calls and their statuses.
 *
 * Every value is 32 bits wide. A device index is 0 to 31, or
 * KRTUSB_ONLY_DEVICE (-3) for "the one device that is attached".
 *
 * Index -3 is resolved afresh at every call: it designates whichever single
 * device is attached at that moment, whatever its product ID, and fails with
 * KRTUSB_ERR_NOT_UNIQUE while none or several are attached. After a device
 * is unplugged and another plugged in, -3 reaches the new one. A program that
 * must stay on one board uses -3 only to find it: it checks the product ID,
 * finds the concrete index (the one bit of GetDevices), and makes every later
 * call with that index, checking with QueryDeviceInfo that the device there
 * is still the one it settled on.
 *
 * Threads and fork: every call may be made from any thread; calls take
 * turns inside the library. A process may fork while other threads are
 * inside a call: the library holds its lock across fork() (pthread_atfork),
 * so fork() waits until no thread is inside a call (at most the lock
 * deadline below), and the child can make every call at once. The child
 * opens the board state file afresh and shares no lock with its parent.
 *
 * DIO byte layout, least significant bit first:
 *   byte 0 = outputs 0..7, byte 1 = outputs 8..15,
 *   byte 2 = inputs 0..7,  byte 3 = inputs 8..15.
 * An output bit of 1 means de-energized (off), 0 energized (on).
 */
#ifndef KRTUSB_KRTUSB_H
#define KRTUSB_KRTUSB_H

#include <stdint.h>

#if defined(__GNUC__)
#define KRTUSB_API __attribute__((visibility("default")))
#else
#define KRTUSB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define KRTUSB_MAX_DEVICES 32
#define KRTUSB_ONLY_DEVICE (-3)
#define KRTUSB_DIO_BYTES 4
#define KRTUSB_OUTPUT_COUNT 16
#define KRTUSB_INPUT_COUNT 16

/* Statuses returned by the calls; 0 is success. */
enum KRTUSB_Status {
    KRTUSB_OK = 0,
    KRTUSB_ERR_BAD_INDEX = 1,     /* device index not 0..31 and not -3 */
    KRTUSB_ERR_NO_DEVICE = 2,     /* nothing attached at that index (empty or unplugged) */
    KRTUSB_ERR_NOT_UNIQUE = 3,    /* -3 used while not exactly one device is attached */
    KRTUSB_ERR_BAD_CHANNEL = 4,   /* output number not 0..15 */
    KRTUSB_ERR_NULL_POINTER = 5,  /* a required buffer pointer is null */
    KRTUSB_ERR_TRANSFER = 6,      /* the device did not complete the transfer */
    KRTUSB_ERR_CONFIG = 7,        /* the board configuration file is missing or invalid */
    KRTUSB_ERR_STATE_ACCESS = 8,  /* the board state file cannot be opened, locked or written */
    KRTUSB_ERR_STATE_CORRUPT = 9, /* the board state file is damaged or not a state file */
    KRTUSB_ERR_INTERNAL = 10,     /* unexpected failure inside the library */
    KRTUSB_ERR_LOCKED = 11,       /* another process held the board state file, unchanged, for
                                     longer than the lock deadline (250 ms): it is stopped or
                                     hung; nothing was done, try again later */
    KRTUSB_ERR_OTHER_CONFIG = 12, /* the board state file belongs to another configuration;
                                     nothing was done */
    KRTUSB_ERR_OFFLINE = 13,      /* a remote board: its bridge says it is offline, has gone
                                     silent, or the broker cannot be reached */
    KRTUSB_ERR_TIMEOUT = 14,      /* a remote board did not confirm a write within 2 s; the
                                     output was not switched and never will be by it */
    KRTUSB_ERR_UNSUPPORTED = 15   /* the board at this index cannot do this (maintenance of a
                                     remote board) */
};

/* Kinds of board, as KRTUSB_BoardKind reports them. */
enum KRTUSB_Kind {
    KRTUSB_KIND_VIRTUAL = 1, /* the virtual board: no hardware is switched */
    KRTUSB_KIND_USB = 2,     /* boards attached through USB */
    KRTUSB_KIND_REMOTE = 3   /* a board served by a bridge on an MQTT broker */
};

/* Bit mask of attached devices: bit i set = a device at index i.
 * Returns 0 when the board cannot be read at all. */
KRTUSB_API uint32_t GetDevices(void);

/* Describes one device. Every pointer may be null.
 * pPID receives the product ID. *pNameSize holds on entry the capacity of
 * pName in characters and on return the number of characters written; the
 * name is cut to the capacity and is zero-terminated only when a zero still
 * fits (the zero is not counted). pDIOBytes, when not null, receives the
 * uint32_t count of DIO bytes (4); pCounters, when not null, receives the
 * uint32_t count of counters (0).
 * On failure *pPID and *pNameSize are set to 0 and nothing else is written. */
KRTUSB_API uint32_t QueryDeviceInfo(int32_t DeviceIndex, uint32_t *pPID, uint32_t *pNameSize, char *pName,
                                    void *pDIOBytes, void *pCounters);

/* Fills 4 bytes at pBuffer with the outputs and inputs (layout above).
 * On failure the buffer is left untouched. */
KRTUSB_API uint32_t DIO_ReadAll(int32_t DeviceIndex, void *pBuffer);

/* Sets output BitIndex (0..15) to 1 when Value is non-zero (callers pass -1),
 * to 0 when Value is 0. */
KRTUSB_API uint32_t DIO_Write1(int32_t DeviceIndex, int32_t BitIndex, int32_t Value);

/* Short English text for a status; never null, also for unknown values. */
KRTUSB_API const char *KRTUSB_StatusText(uint32_t Status);

/* Which kind of board the library drives: a KRTUSB_Kind value. This library
 * returns KRTUSB_KIND_VIRTUAL; KRTUSB_DeviceDetails tells the kind of each
 * device, as the board configuration chose it. The maker's library, which can take
 * this one's place, has only the four device calls (GetDevices,
 * QueryDeviceInfo, DIO_ReadAll, DIO_Write1): programs that must run with it
 * link only those and look this call, like KRTUSB_StatusText, up at run time
 * (dlsym); a library without it drives boards attached through USB. */
KRTUSB_API uint32_t KRTUSB_BoardKind(void);

/* Limits how long the calls made from the calling thread wait while another
 * process holds the board (the lock deadline, 250 ms, when not set; larger
 * values mean that): a window's thread sets a few milliseconds, gets
 * KRTUSB_ERR_LOCKED when the board stays busy that long, and tries again at
 * its next tick. Returns KRTUSB_OK. Like KRTUSB_BoardKind, not one of the
 * four device calls: look it up at run time. */
KRTUSB_API uint32_t KRTUSB_SetLockWait(uint32_t Milliseconds);

/* The serial number of a device, an extra call looked up at run time like
 * KRTUSB_BoardKind. *pSerialSize holds on entry the capacity of pSerial in
 * characters and on return the number written (0: the device reports no
 * serial number); the text is cut and zero-terminated as QueryDeviceInfo
 * does with the name. Serial numbers hold only letters, digits, '-', '_'
 * and '.', at most 31 of them. On failure *pSerialSize is set to 0. */
KRTUSB_API uint32_t KRTUSB_DeviceSerial(int32_t DeviceIndex, uint32_t *pSerialSize, char *pSerial);

/* QueryDeviceInfo's product ID and name and KRTUSB_DeviceSerial's serial
 * number from one reading of the board: a program that checks at every
 * poll that the device is still the one it settled on makes one call, not
 * two. Every pointer may be null; sizes and text as those two calls write
 * them, and on failure *pPID, *pNameSize and *pSerialSize are set to 0.
 * An extra call, looked up at run time. */
KRTUSB_API uint32_t KRTUSB_DeviceIdentity(int32_t DeviceIndex, uint32_t *pPID, uint32_t *pNameSize, char *pName,
                                          uint32_t *pSerialSize, char *pSerial);

/* The extra calls below are looked up at run time too. */

/* The full reason for the last call of this thread that failed: which
 * file, which line, which broker, how many devices. *pTextSize holds on
 * entry the capacity of pText and on return the number of characters
 * written (cut and zero-terminated as QueryDeviceInfo does with the name);
 * 0 when the last call of this thread succeeded. Returns that call's
 * status. */
KRTUSB_API uint32_t KRTUSB_LastError(uint32_t *pTextSize, char *pText);

/* What a device is beyond the four calls, for maintenance tools. The
 * caller sets Size to sizeof(struct KRTUSB_Details) first. */
struct KRTUSB_Details {
    uint32_t Size;
    uint32_t Kind;          /* a KRTUSB_Kind value */
    uint32_t PID;           /* the product ID; 0 while a remote board has not told it */
    char Name[64];          /* zero-terminated */
    char Serial[32];        /* zero-terminated; empty: none */
    uint32_t Outputs;       /* as DIO_ReadAll gives them, also while unplugged */
    uint32_t Inputs;        /* what the inputs read */
    uint32_t Plugged;       /* 0: defined in the configuration but unplugged or offline */
    uint32_t ReadFault;     /* 1: reads fail (injected fault) */
    uint32_t WriteFault;    /* 1: writes fail (injected fault) */
    uint32_t LoopbackMask;  /* inputs wired to the outputs of the same number */
    uint32_t AppliedInputs; /* levels applied to the input terminals */
    char Where[192];        /* a remote board's ID and broker, zero-terminated; empty otherwise */
};
KRTUSB_API uint32_t KRTUSB_DeviceDetails(int32_t DeviceIndex, struct KRTUSB_Details *pDetails);

/* The maintenance verbs of the virtual board; a remote board refuses them
 * with KRTUSB_ERR_UNSUPPORTED. KRTUSB_Plug attaches a device at a concrete
 * index (defining it when the slot is empty; pPID and pName may be null to
 * keep or default them) with its outputs de-energized. KRTUSB_Reset powers
 * the virtual board on afresh from the configuration. */
KRTUSB_API uint32_t KRTUSB_SetInput(int32_t DeviceIndex, int32_t BitIndex, int32_t Value);
KRTUSB_API uint32_t KRTUSB_Plug(int32_t DeviceIndex, const uint32_t *pPID, const char *pName);
KRTUSB_API uint32_t KRTUSB_Unplug(int32_t DeviceIndex);
KRTUSB_API uint32_t KRTUSB_SetFaults(int32_t DeviceIndex, int32_t ReadFault, int32_t WriteFault);
KRTUSB_API uint32_t KRTUSB_SetLoopback(int32_t DeviceIndex, uint32_t Mask);
KRTUSB_API uint32_t KRTUSB_Reset(void);

/* The files the library uses, for a person: which = 0 the board
 * configuration (or a note that the built-in board is used), 1 the state
 * file. Cut and zero-terminated as QueryDeviceInfo does with the name. */
KRTUSB_API uint32_t KRTUSB_FileInUse(uint32_t Which, uint32_t *pTextSize, char *pText);

#ifdef __cplusplus
}
#endif

#endif
