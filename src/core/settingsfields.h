// The one table of the clock's stored values: every value of the main key, in the
// order in which it is read and written, with its kind and default. Everything that
// handles settings as a whole (the records, load, save, the dialog's working copy and
// the commit) is generated from or walks this list; a new setting is one row here.
//
// Kinds:
//   Int    a whole number, stored as a DWORD
//   Colour a 24-bit colour (red in the low byte), stored as a DWORD
//   Number a whole number that the dialog's working copy may hold as edit-box text
//   Text   a text, stored as a string
//   Pos    the window position, stored beside the settings but not part of them
#pragma once

// clang-format off
#define RAVIX_HOURLY_PAIR(X, n) X(Text, HourWave##n, "") X(Int, HourUse##n, 0)

#define RAVIX_MAIN_KEY_VALUES(X)                                                                       \
    X(Int, MRL, 0)                                                                                     \
    X(Int, MUD, 0)                                                                                     \
    X(Int, MSP, 500)                                                                                   \
    X(Int, APTOP, 1)                                                                                   \
    X(Int, FSZ, 15)                                                                                    \
    X(Pos, Wx, 360)                                                                                    \
    X(Pos, Wy, 150)                                                                                    \
    X(Int, ARMTIME, 0)                                                                                 \
    X(Text, Ah, "0")                                                                                   \
    X(Text, Am, "00")                                                                                  \
    X(Text, Asec, "00")                                                                                \
    X(Int, Ibar, 0)                                                                                    \
    X(Int, UWav, 0)                                                                                    \
    X(Text, UseWav, "")                                                                                \
    X(Colour, CLBack, 0)                                                                               \
    X(Colour, CLLeter, 16776960)                                                                       \
    X(Int, UWav2, 0)                                                                                   \
    X(Text, UseWav2, "")                                                                               \
    X(Int, WT1, 0)                                                                                     \
    X(Int, WT2, 0)                                                                                     \
    X(Int, WT3, 0)                                                                                     \
    X(Int, WT4, 0)                                                                                     \
    X(Number, WAh, 0)                                                                                  \
    X(Number, WAm, 0)                                                                                  \
    X(Int, GAP1, 1)                                                                                    \
    X(Int, GAP2, 1)                                                                                    \
    X(Int, GAP3, 1)                                                                                    \
    X(Int, GAP4, 1)                                                                                    \
    X(Int, GAP5, 1)                                                                                    \
    X(Int, GAP6, 1)                                                                                    \
    X(Int, EW1, 1)                                                                                     \
    X(Int, TWav, 0)                                                                                    \
    X(Text, TMWav, "")                                                                                 \
    X(Number, Th, 0)                                                                                   \
    X(Number, Tm, 0)                                                                                   \
    X(Number, Ts, 0)                                                                                   \
    X(Int, TimeType1, 0)                                                                               \
    X(Int, TimeType2, 1)                                                                               \
    X(Int, TimeType3, 1)                                                                               \
    X(Int, Shint, 1)                                                                                   \
    X(Int, YMD1, 0)                                                                                    \
    X(Int, YMD2, 0)                                                                                    \
    X(Int, YMD3, 0)                                                                                    \
    X(Int, HUW, 0)                                                                                     \
    RAVIX_HOURLY_PAIR(X, 1) RAVIX_HOURLY_PAIR(X, 2) RAVIX_HOURLY_PAIR(X, 3) RAVIX_HOURLY_PAIR(X, 4)    \
    RAVIX_HOURLY_PAIR(X, 5) RAVIX_HOURLY_PAIR(X, 6) RAVIX_HOURLY_PAIR(X, 7) RAVIX_HOURLY_PAIR(X, 8)    \
    RAVIX_HOURLY_PAIR(X, 9) RAVIX_HOURLY_PAIR(X, 10) RAVIX_HOURLY_PAIR(X, 11)                          \
    RAVIX_HOURLY_PAIR(X, 12) RAVIX_HOURLY_PAIR(X, 13) RAVIX_HOURLY_PAIR(X, 14)                         \
    RAVIX_HOURLY_PAIR(X, 15) RAVIX_HOURLY_PAIR(X, 16) RAVIX_HOURLY_PAIR(X, 17)                         \
    RAVIX_HOURLY_PAIR(X, 18) RAVIX_HOURLY_PAIR(X, 19) RAVIX_HOURLY_PAIR(X, 20)                         \
    RAVIX_HOURLY_PAIR(X, 21) RAVIX_HOURLY_PAIR(X, 22) RAVIX_HOURLY_PAIR(X, 23)                         \
    RAVIX_HOURLY_PAIR(X, 24) RAVIX_HOURLY_PAIR(X, 25)                                                  \
    X(Int, MoveW1, 1)                                                                                  \
    X(Int, MoveW2, 1)                                                                                  \
    X(Int, fixviewxy, 0)                                                                               \
    X(Int, fixvxy1, 1)                                                                                 \
    X(Int, fixvxy2, 0)                                                                                 \
    X(Int, fixvxy3, 0)                                                                                 \
    X(Int, fixvxy4, 0)
// clang-format on
