// The tables of the clock's stored values, one per key of the store: every value, in the
// order in which it is read and written, with its kind, its name in the store, the field
// that holds it and its default. Everything that handles settings as a whole (the
// records, load, save, the dialog's working copy and the commit) is generated from or
// walks these lists; a new setting is one row here. The stored names never change: they
// are the file format.
//
// The main key holds the clock's first 101 values, and nothing is ever added to it: older
// clocks read it to the letter. What the clock learnt later lives in keys of its own
// beside it (the desktop key), which an older clock keeps as it found them.
//
// Kinds:
//   Int    a whole number, stored as a DWORD
//   Colour a 24-bit colour (red in the low byte), stored as a DWORD
//   Number a whole number that the dialog's working copy may hold as edit-box text
//   Text   a text, stored as a string
//   Pos    the window position, stored beside the settings but not part of them
//   SlotPath, SlotUse
//          the WAVE file (a text) and the sound source (a whole number) of the hourly sound
//          slot whose number stands in the field's place; the slots are one array in the
//          records (hourlySlots), and each starts as HourlySlot does, so these rows name no
//          default of their own
#pragma once

// clang-format off
#define RAVIX_HOURLY_SLOT(X, n) X(SlotPath, "HourWave" #n, n, ) X(SlotUse, "HourUse" #n, n, )

#define RAVIX_MAIN_KEY_VALUES(X)                                                                       \
    X(Int, "MRL", horizontalMotion, 0)                                                                 \
    X(Int, "MUD", verticalMotion, 0)                                                                   \
    X(Int, "MSP", motionPeriodMs, 500)                                                                 \
    X(Int, "APTOP", stayOnTop, 1)                                                                      \
    X(Int, "FSZ", fontSize, 15)                                                                        \
    X(Pos, "Wx", left, 360)                                                                            \
    X(Pos, "Wy", top, 150)                                                                             \
    X(Int, "ARMTIME", hourlyChime, 0)                                                                  \
    X(Text, "Ah", setTimeHour, "0")                                                                    \
    X(Text, "Am", setTimeMinute, "00")                                                                 \
    X(Text, "Asec", setTimeSecond, "00")                                                               \
    X(Int, "Ibar", taskbarEntry, 0)                                                                    \
    X(Int, "UWav", hourlyUsesFile, 0)                                                                  \
    X(Text, "UseWav", hourlySoundPath, "")                                                             \
    X(Colour, "CLBack", backgroundColour, 0)                                                           \
    X(Colour, "CLLeter", textColour, 16776960)                                                         \
    X(Int, "UWav2", elapsedUsesFile, 0)                                                                \
    X(Text, "UseWav2", elapsedSoundPath, "")                                                           \
    X(Int, "WT1", elapsedChime10Min, 0)                                                                \
    X(Int, "WT2", elapsedChime30Min, 0)                                                                \
    X(Int, "WT3", elapsedChimeHour, 0)                                                                 \
    X(Int, "WT4", elapsedChimeSet, 0)                                                                  \
    X(Number, "WAh", elapsedSetHours, 0)                                                               \
    X(Number, "WAm", elapsedSetMinutes, 0)                                                             \
    X(Int, "GAP1", showNotepad, 1)                                                                     \
    X(Int, "GAP2", showExplorer, 1)                                                                    \
    X(Int, "GAP3", showControlPanel, 1)                                                                \
    X(Int, "GAP4", showDriveSpace, 1)                                                                  \
    X(Int, "GAP5", showScanDisk, 1)                                                                    \
    X(Int, "GAP6", showDefrag, 1)                                                                      \
    X(Int, "EW1", exitCommandEnabled, 1)                                                               \
    X(Int, "TWav", countdownUsesFile, 0)                                                               \
    X(Text, "TMWav", countdownSoundPath, "")                                                           \
    X(Number, "Th", countdownHours, 0)                                                                 \
    X(Number, "Tm", countdownMinutes, 0)                                                               \
    X(Number, "Ts", countdownSeconds, 0)                                                               \
    X(Int, "TimeType1", faceShows, 0)                                                                  \
    X(Int, "TimeType2", hourForm, 1)                                                                   \
    X(Int, "TimeType3", timePrecision, 1)                                                              \
    X(Int, "Shint", dateHintPlace, 1)                                                                  \
    X(Int, "YMD1", hintShowsYear, 0)                                                                   \
    X(Int, "YMD2", hintShowsEraYear, 0)                                                                \
    X(Int, "YMD3", hintShowsWeekday, 0)                                                                \
    X(Int, "HUW", perSlotSounds, 0)                                                                    \
    RAVIX_HOURLY_SLOT(X, 1) RAVIX_HOURLY_SLOT(X, 2) RAVIX_HOURLY_SLOT(X, 3) RAVIX_HOURLY_SLOT(X, 4)    \
    RAVIX_HOURLY_SLOT(X, 5) RAVIX_HOURLY_SLOT(X, 6) RAVIX_HOURLY_SLOT(X, 7) RAVIX_HOURLY_SLOT(X, 8)    \
    RAVIX_HOURLY_SLOT(X, 9) RAVIX_HOURLY_SLOT(X, 10) RAVIX_HOURLY_SLOT(X, 11)                          \
    RAVIX_HOURLY_SLOT(X, 12) RAVIX_HOURLY_SLOT(X, 13) RAVIX_HOURLY_SLOT(X, 14)                         \
    RAVIX_HOURLY_SLOT(X, 15) RAVIX_HOURLY_SLOT(X, 16) RAVIX_HOURLY_SLOT(X, 17)                         \
    RAVIX_HOURLY_SLOT(X, 18) RAVIX_HOURLY_SLOT(X, 19) RAVIX_HOURLY_SLOT(X, 20)                         \
    RAVIX_HOURLY_SLOT(X, 21) RAVIX_HOURLY_SLOT(X, 22) RAVIX_HOURLY_SLOT(X, 23)                         \
    RAVIX_HOURLY_SLOT(X, 24) RAVIX_HOURLY_SLOT(X, 25)                                                  \
    X(Int, "MoveW1", horizontalStep, 1)                                                                \
    X(Int, "MoveW2", verticalStep, 1)                                                                  \
    X(Int, "fixviewxy", pinnedToCorner, 0)                                                             \
    X(Int, "fixvxy1", pinTopRight, 1)                                                                  \
    X(Int, "fixvxy2", pinBottomRight, 0)                                                               \
    X(Int, "fixvxy3", pinTopLeft, 0)                                                                   \
    X(Int, "fixvxy4", pinBottomLeft, 0)

// How the clock keeps out of the way on the desk: how opaque the window is (a percentage,
// 20 to 100), a see-through background, an outline round the digits and its colour, fading
// under the pointer, letting the mouse through, and the chimes kept silent in the quiet
// hours (from and to, hours and minutes of the day) and while a full-screen window is
// active. Every default is the clock as it was before these existed.
#define RAVIX_DESKTOP_KEY_VALUES(X)                                                                    \
    X(Int, "Opacity", opacityPercent, 100)                                                             \
    X(Int, "ClearBackground", clearBackground, 0)                                                      \
    X(Int, "Outline", outline, 0)                                                                      \
    X(Colour, "OutlineColour", outlineColour, 0)                                                       \
    X(Int, "FadeUnderPointer", fadeUnderPointer, 0)                                                    \
    X(Int, "ClickThrough", clickThrough, 0)                                                            \
    X(Int, "QuietHours", quietHours, 0)                                                                \
    X(Number, "QuietFromHour", quietFromHour, 23)                                                      \
    X(Number, "QuietFromMinute", quietFromMinute, 0)                                                   \
    X(Number, "QuietToHour", quietToHour, 7)                                                           \
    X(Number, "QuietToMinute", quietToMinute, 0)                                                       \
    X(Int, "QuietWhileFullScreen", quietWhileFullScreen, 0)

// Every stored value of the settings, key by key.
#define RAVIX_SETTING_VALUES(X) RAVIX_MAIN_KEY_VALUES(X) RAVIX_DESKTOP_KEY_VALUES(X)
// clang-format on
