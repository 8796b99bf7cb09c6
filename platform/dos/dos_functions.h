// The DOS functions the machine calls, each as the AX of its call (the function in AH, AL zero
// unless the function takes a value there), and the multiplex interrupt's.
#pragma once

#include <stdint.h>

namespace screentools {

// INT 21h.
const uint16_t kDosCurrentDrive = 0x1900;    // answers AL the drive, 0 for A:
const uint16_t kDosSetTransferArea = 0x1A00; // DS:DX the area for the directory searches
const uint16_t kDosFreeSpace = 0x3600;       // DL the drive, 1 for A:; AX FFFFh: no such drive
const uint16_t kDosCreate = 0x3C00;          // CX the attributes
const uint16_t kDosOpen = 0x3D00;            // AL the access and sharing mode
const uint16_t kDosClose = 0x3E00;
const uint16_t kDosReadHandle = 0x3F00;
const uint16_t kDosWriteHandle = 0x4000;
const uint16_t kDosDeleteFile = 0x4100;
const uint16_t kDosSeek = 0x4200; // AL the origin
const uint16_t kDosGetAttributes = 0x4300;
const uint16_t kDosSetAttributes = 0x4301;
const uint16_t kDosDeviceInformation = 0x4400;
const uint16_t kDosExit = 0x4C00; // AL the exit status
const uint16_t kDosFindFirst = 0x4E00;
const uint16_t kDosFindNext = 0x4F00;
const uint16_t kDosRename = 0x5600;
const uint16_t kDosCreateNew = 0x5B00;

// The multiplex interrupt (INT 2Fh).
const uint8_t kMultiplexInterrupt = 0x2F;
const uint16_t kMultiplexCdRomDrive = 0x150B;       // CX the drive, 0 for A:; BX ADADh: MSCDEX
const uint16_t kMultiplexReleaseTimeSlice = 0x1680; // AL 0: a multitasker took it

} // namespace screentools
