// SPDX-License-Identifier: MIT
// Resource identifiers shared by the resource script and the Windows code.
#pragma once

#define IDI_PURUNIMO 1          // program and dialog window icon (32x32 and 16x16)

#define IDB_PREVIEW 101         // 152x112 preview still, lumps on pure blue

#define IDB_BTN_NORMAL 201      // 64x25 button state pictures
#define IDB_BTN_HIGHLIGHT 202
#define IDB_BTN_HIGHLIGHTSELECT 203
#define IDB_BTN_SELECTED 204
#define IDB_BTN_PRESSED 205
#define IDB_BTN_DISABLE 206

#define IDB_MARK_OFF 301        // 12x12 dialog marks
#define IDB_MARK_ON 302
// Not IDC_HAND: <windows.h> defines that name for the system's own hand cursor.
#define IDC_PURUNIMO_HAND 401   // 32x32 pointing-hand cursor, hot spot (12, 10)
#define IDB_STRIP 501           // 563x21 brushed strip tiled over the settings panel
