#include "canberrasound.h"

#include <QFile>
#include <canberra.h>

namespace ravix {

namespace {

constexpr std::uint32_t kBeepId = 1; // beeps share one id; they are never tracked or cancelled

// The warning beep: the sound theme's bell, or its dialog warning where the theme has no bell.
const char *const kBeepEvents[] = {"bell", "dialog-warning"};

} // namespace

CanberraSound::CanberraSound(QObject *parent) : QObject(parent)
{
    m_nextId = kBeepId + 1;
}

CanberraSound::~CanberraSound()
{
    // Destroying the context may still report unfinished sounds through the callback;
    // what it posts to this object is discarded with the object.
    dropContext();
}

ca_context *CanberraSound::context()
{
    if (m_context)
        return m_context;
    if (m_sinceFailure.isValid() && !m_sinceFailure.hasExpired(kReconnectDelayMs))
        return nullptr;

    ca_context *c = nullptr;
    if (ca_context_create(&c) != CA_SUCCESS)
        return nullptr;
    int rc = ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "ravix", CA_PROP_APPLICATION_ID, "ravix",
                                     nullptr);
    if (rc == CA_SUCCESS)
        rc = ca_context_open(c);
    if (rc != CA_SUCCESS) {
        ca_context_destroy(c);
        m_sinceFailure.start();
        return nullptr;
    }
    m_sinceFailure.invalidate();
    m_context = c;
    return m_context;
}

void CanberraSound::dropContext()
{
    if (m_context)
        ca_context_destroy(m_context);
    m_context = nullptr;
    m_waveId = 0;
}

int CanberraSound::playEvent(std::uint32_t id)
{
    int rc = CA_ERROR_NOTFOUND;
    for (const char *event : kBeepEvents) {
        rc = ca_context_play(m_context, id, CA_PROP_EVENT_ID, event, CA_PROP_EVENT_DESCRIPTION, "ravix chime",
                             nullptr);
        if (rc != CA_ERROR_NOTFOUND)
            break;
    }
    return rc;
}

void CanberraSound::beep()
{
    if (!context())
        return;
    const int rc = playEvent(kBeepId);
    // A connection lost since it was opened: try a fresh one once.
    if (rc == CA_ERROR_DISCONNECTED || rc == CA_ERROR_STATE) {
        dropContext();
        if (context())
            (void)playEvent(kBeepId);
    }
}

bool CanberraSound::isPlaying()
{
    if (m_waveId == 0 || !m_context)
        return false;
    // The finish report may still be on its way; ask the sound server directly.
    int playing = 0;
    if (ca_context_playing(m_context, m_waveId, &playing) != CA_SUCCESS || !playing)
        m_waveId = 0;
    return m_waveId != 0;
}

void CanberraSound::playWave(const QString &path, Overlap overlap)
{
    if (!context())
        return;
    if (isPlaying()) {
        if (overlap == Overlap::DropIfPlaying)
            return;
        ca_context_cancel(m_context, m_waveId);
        m_waveId = 0;
    }

    ca_proplist *props = nullptr;
    if (ca_proplist_create(&props) != CA_SUCCESS)
        return;
    const QByteArray file = QFile::encodeName(path);
    ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, file.constData());
    ca_proplist_sets(props, CA_PROP_EVENT_DESCRIPTION, "ravix chime");
    ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");

    const std::uint32_t id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = kBeepId + 1;
    int rc = ca_context_play_full(m_context, id, props, &CanberraSound::onFinished, this);
    if (rc == CA_ERROR_DISCONNECTED || rc == CA_ERROR_STATE) {
        dropContext();
        if (context())
            rc = ca_context_play_full(m_context, id, props, &CanberraSound::onFinished, this);
    }
    ca_proplist_destroy(props);

    if (rc == CA_SUCCESS)
        m_waveId = id;
    else if (m_context)
        beep(); // a missing, unreadable or unsupported file gives the default sound
}

void CanberraSound::onFinished(ca_context *, std::uint32_t id, int error, void *self)
{
    // Called on the sound library's own thread: hand the report to the clock's thread.
    auto *sound = static_cast<CanberraSound *>(self);
    QMetaObject::invokeMethod(
        sound, [sound, id, error] { sound->finished(id, error); }, Qt::QueuedConnection);
}

void CanberraSound::finished(std::uint32_t id, int error)
{
    if (id != m_waveId)
        return; // an earlier sound, cancelled or replaced
    m_waveId = 0;
    // Some files are found unplayable only once playback has begun.
    if (error != CA_SUCCESS && error != CA_ERROR_CANCELED && error != CA_ERROR_DESTROYED)
        beep();
}

} // namespace ravix
