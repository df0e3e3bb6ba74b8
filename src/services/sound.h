// The clock's sounds: the desktop's simple warning beep and WAVE files played in the
// background. A chime never interrupts a sound of ours that is still playing; the
// dialog's try buttons do.
#pragma once

#include <QString>

namespace ravix {

class SoundPlayer
{
public:
    enum class Overlap
    {
        DropIfPlaying,
        Interrupt
    };

    virtual ~SoundPlayer() = default;
    virtual void beep() = 0;
    // Starts the file and returns at once; a file that cannot be played gives the beep.
    virtual void playWave(const QString &path, Overlap overlap) = 0;
};

} // namespace ravix
