// The clock's sounds on a Linux desktop, played through the desktop's sound server: the
// warning beep is the sound theme's "bell" event, a WAVE file is played by name. Playback
// runs in the background; the clock only keeps track of whether a sound of its own is
// still playing, so that a chime never cuts into another one. Without a reachable sound
// server the clock stays silent and asks again a little later.
#pragma once

#include "sound.h"

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>

struct ca_context;

namespace ravix {

class CanberraSound final : public QObject, public SoundPlayer
{
    Q_OBJECT

public:
    explicit CanberraSound(QObject *parent = nullptr);
    ~CanberraSound() override;

    void beep() override;
    void playWave(const QString &path, Overlap overlap) override;

    // Whether a WAVE file started here is still playing.
    bool isPlaying();

    // How long after a failed connection to the sound server the next sound tries again.
    static constexpr int kReconnectDelayMs = 5000;

private:
    // The open connection, or null while the sound server cannot be reached.
    ca_context *context();
    void dropContext();
    [[nodiscard]] int playEvent(std::uint32_t id);
    void finished(std::uint32_t id, int error);
    static void onFinished(ca_context *context, std::uint32_t id, int error, void *self);

    ca_context *m_context = nullptr;
    QElapsedTimer m_sinceFailure; // running while the last connection attempt failed
    std::uint32_t m_nextId = 1;
    std::uint32_t m_waveId = 0; // the WAVE file playing now; 0 for none
};

} // namespace ravix
