#include "canberrasound.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <canberra.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <type_traits>

namespace ravix {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBeepId = 1; // beeps share one id; they are never tracked or cancelled

// The warning beep: the sound theme's bell, or its dialog warning where the theme has no bell.
const char *const kBeepEvents[] = {"bell", "dialog-warning"};

// Sound threads given up on that have not ended yet, across the whole process.
std::atomic<int> stuckThreads{0};

// Whether the path names a regular file (through links). Checked without opening it: a
// named pipe would block the opening for ever, a device may never end.
bool isRegularFile(const std::string &path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The sound library, loaded when the clock first makes a sound: a clock that never chimes
// never maps it, nor the codecs and the sound server's client that come with it. Without
// it, every sound fails as it would without a sound server.
struct SoundLibrary
{
    decltype(&ca_context_create) contextCreate = nullptr;
    decltype(&ca_context_destroy) contextDestroy = nullptr;
    decltype(&ca_context_change_props) contextChangeProps = nullptr;
    decltype(&ca_context_open) contextOpen = nullptr;
    decltype(&ca_context_play) contextPlay = nullptr;
    decltype(&ca_context_play_full) contextPlayFull = nullptr;
    decltype(&ca_context_playing) contextPlaying = nullptr;
    decltype(&ca_context_cancel) contextCancel = nullptr;
    decltype(&ca_proplist_create) proplistCreate = nullptr;
    decltype(&ca_proplist_sets) proplistSets = nullptr;
    decltype(&ca_proplist_destroy) proplistDestroy = nullptr;
    bool loaded = false;
};

const SoundLibrary &soundLibrary()
{
    static const SoundLibrary library = [] {
        SoundLibrary l;
        void *handle = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return l;
        const auto find = [handle](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
            return function != nullptr;
        };
        l.loaded =
            find(l.contextCreate, "ca_context_create") && find(l.contextDestroy, "ca_context_destroy") &&
            find(l.contextChangeProps, "ca_context_change_props") && find(l.contextOpen, "ca_context_open") &&
            find(l.contextPlay, "ca_context_play") && find(l.contextPlayFull, "ca_context_play_full") &&
            find(l.contextPlaying, "ca_context_playing") && find(l.contextCancel, "ca_context_cancel") &&
            find(l.proplistCreate, "ca_proplist_create") && find(l.proplistSets, "ca_proplist_sets") &&
            find(l.proplistDestroy, "ca_proplist_destroy");
        // Kept loaded for the rest of the program: a sound thread may still be in it.
        return l;
    }();
    return library;
}

} // namespace

struct CanberraSound::Request
{
    enum class Kind
    {
        Beep,
        Wave,
        Finished // the sound library's report that a WAVE file ended
    };
    Kind kind = Kind::Beep;
    Clock::time_point asked;
    std::string file;
    SoundPlayer::Overlap overlap = SoundPlayer::Overlap::DropIfPlaying;
    std::uint32_t id = 0;
    int error = CA_SUCCESS;
};

// What the sound thread and the clock share: the queue of requests and the end. The rest
// is the sound thread's alone. The thread holds its own reference, so a thread still held
// up by the sound server at the clock's end can be left behind safely.
struct CanberraSound::Worker
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<Request> queue;
    bool stopping = false;
    bool done = false;
    bool givenUp = false;             // left behind hung; counted in stuckThreads until it ends
    Clock::time_point busySince{};    // when the request in hand was taken; empty while idle
    Clock::time_point startingWave{}; // when the start of a WAVE file began; empty otherwise

    // The sound thread's own.
    ca_context *context = nullptr;
    Clock::time_point retryAt{};
    Clock::duration retryDelay{};
    std::uint32_t nextId = kBeepId + 1;
    std::uint32_t waveId = 0; // the WAVE file playing now; 0 for none

    void push(Request request)
    {
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(request));
        }
        wake.notify_one();
    }

    static void run(const std::shared_ptr<Worker> &self)
    {
        self->loop();
        bool wasGivenUp = false;
        {
            const std::lock_guard lock(self->mutex);
            self->done = true;
            wasGivenUp = self->givenUp;
        }
        if (wasGivenUp)
            --stuckThreads;
        self->ended.notify_all();
    }

    // Whether the start of a WAVE file has hung. Called with the mutex held.
    bool stuck(Clock::time_point now) const
    {
        return startingWave != Clock::time_point{} && now - startingWave >= kStuckAfter;
    }

    void loop()
    {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                busySince = {};
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping)
                    break;
                request = std::move(queue.front());
                queue.pop_front();
                busySince = Clock::now();
            }
            handle(request);
        }
        // Unfinished sounds are reported once more while the connection closes; nobody
        // reads the queue any longer.
        dropContext();
    }

    void handle(const Request &request)
    {
        if (request.kind == Request::Kind::Finished) {
            finished(request.id, request.error);
            return;
        }
        // A chime is heard at its moment or not at all: a request that waited for a
        // connection the sound server never answered is dropped.
        if (Clock::now() - request.asked > kTooLate)
            return;
        if (request.kind == Request::Kind::Beep)
            beep();
        else
            playWave(request.file, request.overlap);
    }

    bool connect()
    {
        if (context)
            return true;
        const Clock::time_point started = Clock::now();
        if (started < retryAt)
            return false;

        const SoundLibrary &ca = soundLibrary();
        ca_context *c = nullptr;
        if (!ca.loaded || ca.contextCreate(&c) != CA_SUCCESS)
            return false;
        int rc = ca.contextChangeProps(c, CA_PROP_APPLICATION_NAME, "ravix", CA_PROP_APPLICATION_ID, "ravix",
                                       nullptr);
        if (rc == CA_SUCCESS)
            rc = ca.contextOpen(c);
        if (rc != CA_SUCCESS) {
            ca.contextDestroy(c);
            const Clock::time_point failed = Clock::now();
            // No server at all is asked again soon, so that sound returns when one starts;
            // one that kept the connection waiting is left alone longer each time.
            if (failed - started >= kUnansweredAfter)
                retryDelay = std::min<Clock::duration>(
                    std::max<Clock::duration>(retryDelay, kReconnectDelay) * 2, kLongestReconnectDelay);
            else
                retryDelay = kReconnectDelay;
            retryAt = failed + retryDelay;
            return false;
        }
        retryDelay = {};
        retryAt = {};
        context = c;
        return true;
    }

    void dropContext()
    {
        if (context)
            soundLibrary().contextDestroy(context);
        context = nullptr;
        waveId = 0;
    }

    static bool lost(int rc) { return rc == CA_ERROR_DISCONNECTED || rc == CA_ERROR_STATE; }

    int playEvent()
    {
        int rc = CA_ERROR_NOTFOUND;
        for (const char *event : kBeepEvents) {
            rc = soundLibrary().contextPlay(context, kBeepId, CA_PROP_EVENT_ID, event,
                                            CA_PROP_EVENT_DESCRIPTION, "ravix chime", nullptr);
            if (rc != CA_ERROR_NOTFOUND)
                break;
        }
        return rc;
    }

    void beep()
    {
        if (!connect())
            return;
        // A connection lost since it was opened: try a fresh one once.
        if (lost(playEvent())) {
            dropContext();
            if (connect())
                (void)playEvent();
        }
    }

    bool isPlaying()
    {
        if (waveId == 0 || !context)
            return false;
        // The finish report may still be on its way; ask the sound server directly.
        int playing = 0;
        if (soundLibrary().contextPlaying(context, waveId, &playing) != CA_SUCCESS || !playing)
            waveId = 0;
        return waveId != 0;
    }

    void watchWaveStart(bool starting)
    {
        const std::lock_guard lock(mutex);
        startingWave = starting ? Clock::now() : Clock::time_point{};
    }

    void playWave(const std::string &file, Overlap overlap)
    {
        if (!connect())
            return;
        watchWaveStart(true);
        const bool played = isRegularFile(file) && startWave(file, overlap);
        watchWaveStart(false);
        if (!played && context)
            beep(); // a missing, unreadable or unsupported file gives the default sound
    }

    // False when the file could not be started; true when it plays, or when a sound of
    // ours still plays and the chime gives way to it.
    bool startWave(const std::string &file, Overlap overlap)
    {
        if (isPlaying()) {
            if (overlap == Overlap::DropIfPlaying)
                return true;
            soundLibrary().contextCancel(context, waveId);
            waveId = 0;
        }

        ca_proplist *props = nullptr;
        if (soundLibrary().proplistCreate(&props) != CA_SUCCESS)
            return true; // out of memory: no beep either
        soundLibrary().proplistSets(props, CA_PROP_MEDIA_FILENAME, file.c_str());
        soundLibrary().proplistSets(props, CA_PROP_EVENT_DESCRIPTION, "ravix chime");
        soundLibrary().proplistSets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");

        const std::uint32_t id = nextId++;
        if (nextId == 0)
            nextId = kBeepId + 1;
        int rc = soundLibrary().contextPlayFull(context, id, props, &Worker::onFinished, this);
        if (lost(rc)) {
            dropContext();
            if (connect())
                rc = soundLibrary().contextPlayFull(context, id, props, &Worker::onFinished, this);
        }
        soundLibrary().proplistDestroy(props);

        if (rc == CA_SUCCESS)
            waveId = id;
        return rc == CA_SUCCESS;
    }

    // Called on the sound library's own thread: the report joins the queue.
    static void onFinished(ca_context *, std::uint32_t id, int error, void *self)
    {
        Request report;
        report.kind = Request::Kind::Finished;
        report.id = id;
        report.error = error;
        static_cast<Worker *>(self)->push(std::move(report));
    }

    void finished(std::uint32_t id, int error)
    {
        if (id != waveId)
            return; // an earlier sound, cancelled or replaced
        waveId = 0;
        // Some files are found unplayable only once playback has begun.
        if (error != CA_SUCCESS && error != CA_ERROR_CANCELED && error != CA_ERROR_DESTROYED)
            beep();
    }
};

CanberraSound::CanberraSound() : m_worker(std::make_shared<Worker>())
{
    m_thread = std::thread(&Worker::run, m_worker);
    m_supervision.setSingleShot(true);
    QObject::connect(&m_supervision, &QTimer::timeout, [this] { supervise(); });
}

CanberraSound::~CanberraSound()
{
    std::unique_lock lock(m_worker->mutex);
    m_worker->stopping = true;
    m_worker->wake.notify_one();
    // A thread held up by a server that does not answer is left to the end of the process.
    if (m_worker->ended.wait_for(lock, kExitWait, [this] { return m_worker->done; })) {
        lock.unlock();
        m_thread.join();
    } else {
        lock.unlock();
        m_thread.detach();
    }
}

void CanberraSound::push(Request request)
{
    m_worker->push(std::move(request));
    supervise();
}

void CanberraSound::supervise()
{
    std::unique_lock lock(m_worker->mutex);
    if (m_worker->busySince == Clock::time_point{} || m_worker->queue.empty())
        return; // nothing waits
    if (!m_worker->stuck(Clock::now())) {
        m_supervision.start(kStuckAfter / 4);
        return;
    }
    if (stuckThreads >= kMostStuckThreads)
        return;

    // The hung thread ends by itself should the sound library ever return; reports of
    // its sounds mean nothing to a fresh thread.
    auto fresh = std::make_shared<Worker>();
    for (Request &request : m_worker->queue) {
        if (request.kind != Request::Kind::Finished)
            fresh->queue.push_back(std::move(request));
    }
    m_worker->queue.clear();
    m_worker->stopping = true;
    m_worker->givenUp = true;
    ++stuckThreads;
    lock.unlock();
    m_thread.detach();
    m_worker = std::move(fresh);
    m_thread = std::thread(&Worker::run, m_worker);
}

void CanberraSound::beep()
{
    Request request;
    request.kind = Request::Kind::Beep;
    request.asked = Clock::now();
    push(std::move(request));
}

void CanberraSound::playWave(const QString &path, Overlap overlap)
{
    Request request;
    request.kind = Request::Kind::Wave;
    request.asked = Clock::now();
    request.file = QFile::encodeName(path).toStdString();
    request.overlap = overlap;
    push(std::move(request));
}

} // namespace ravix
