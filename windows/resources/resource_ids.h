#pragma once
// Resource identifiers shared by the .rc file and the code.
#define IDB_BANNER 101
#define IDB_DIALOG_FACE 102
#define IDB_SLIDER_PANEL 103
#define IDB_SLIDER_KNOB 104
#define IDD_CONFIGURE 2003
#define IDI_FALDUNE 1
#define IDS_DESCRIPTION 1
