#include "soundthread.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace ravix {

namespace {

// Whether the path names a regular file (through links). Checked without opening it: a
// named pipe would block the opening for ever, a device may never end.
bool isRegularFile(const std::string &path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

// What the thread and its owner share.
struct SoundThread::Shared
{
    explicit Shared(std::deque<Request> waiting) : sounds(std::move(waiting)) {}

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> sounds;
    int failedFiles = 0; // reports from the library that the file of ours ended with an error
    bool ending = false;
    SoundClock::time_point busySince{}; // empty while the thread waits for work
    bool connecting = false;
    std::promise<void> ended;
};

// The thread's own side: its connection, and how it plays a sound.
class SoundThread::Work
{
public:
    Work(Shared &shared, const OutputMaker &makeOutput)
        : m_shared(shared), m_output(makeOutput(fileFailedReport()))
    {
    }

    void run()
    {
        for (;;) {
            std::unique_lock lock(m_shared.mutex);
            m_shared.busySince = {};
            m_shared.wake.wait(lock, [this] {
                return m_shared.ending || m_shared.failedFiles > 0 || !m_shared.sounds.empty();
            });
            if (m_shared.ending)
                break;
            m_shared.busySince = SoundClock::now();
            if (std::exchange(m_shared.failedFiles, 0) > 0) {
                lock.unlock();
                beep(); // the file could not be played after all
                continue;
            }
            const Request request = std::move(m_shared.sounds.front());
            m_shared.sounds.pop_front();
            lock.unlock();
            play(request);
        }
        m_output->disconnect();
    }

private:
    void play(const Request &request)
    {
        if (!soundStillWanted(request.asked, SoundClock::now()) || !connected())
            return;
        const bool wave = request.kind == SoundKind::Wave;
        const SoundPlan plan = planSound({.kind = request.kind,
                                          .overlap = request.overlap,
                                          .fileIsRegular = wave && isRegularFile(request.file),
                                          .ownFilePlays = wave && m_output->filePlays()});
        if (plan.stopOwnFile)
            m_output->stopFile();
        switch (plan.sound) {
        case SoundPlan::Sound::None:
            break;
        case SoundPlan::Sound::Beep:
            beep();
            break;
        case SoundPlan::Sound::File:
            // A file the library refused; without a connection, nothing can be heard.
            if (oncePerConnection([&] { return m_output->playFile(request.file); }) ==
                SoundOutput::Outcome::Failed)
                beep();
            break;
        }
    }

    void beep()
    {
        (void)oncePerConnection([this] { return m_output->beep(); });
    }

    // Makes the call; should the connection have broken since it was made, makes it once
    // more on a fresh one.
    template<typename Call> SoundOutput::Outcome oncePerConnection(Call call)
    {
        if (!connected())
            return SoundOutput::Outcome::Lost;
        SoundOutput::Outcome outcome = call();
        if (outcome == SoundOutput::Outcome::Lost) {
            m_output->disconnect();
            m_connected = false;
            if (connected())
                outcome = call();
        }
        return outcome;
    }

    bool connected()
    {
        if (m_connected)
            return true;
        const SoundClock::time_point began = SoundClock::now();
        if (!m_retry.mayAsk(began))
            return false;
        setConnecting(true);
        m_connected = m_output->connect();
        setConnecting(false);
        if (m_connected)
            m_retry.connected();
        else
            m_retry.failed(began, SoundClock::now());
        return m_connected;
    }

    // While the thread connects it does not count as inside a sound; the sound's time
    // starts anew once it has a connection.
    void setConnecting(bool connecting)
    {
        const std::lock_guard lock(m_shared.mutex);
        m_shared.connecting = connecting;
        m_shared.busySince = SoundClock::now();
    }

    // Called by the library on a thread of its own while the connection lives, or on this
    // one: the report joins the thread's work.
    SoundOutput::FileFailed fileFailedReport()
    {
        return [shared = &m_shared] {
            {
                const std::lock_guard lock(shared->mutex);
                ++shared->failedFiles;
            }
            shared->wake.notify_one();
        };
    }

    Shared &m_shared;
    const std::unique_ptr<SoundOutput> m_output;
    ServerRetry m_retry;
    bool m_connected = false;
};

SoundThread::SoundThread(const OutputMaker &makeOutput, std::deque<Request> waiting)
    : m_shared(std::make_shared<Shared>(std::move(waiting)))
{
    m_ended = m_shared->ended.get_future();
    // The thread holds its own share: left to itself, it may outlive its owner.
    m_thread = std::thread([shared = m_shared, makeOutput] {
        Work(*shared, makeOutput).run();
        shared->ended.set_value();
    });
}

SoundThread::~SoundThread()
{
    finish(std::chrono::milliseconds::zero());
}

bool SoundThread::post(Request request)
{
    bool behindAnother = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        behindAnother = m_shared->busySince != SoundClock::time_point{} || !m_shared->sounds.empty();
        m_shared->sounds.push_back(std::move(request));
    }
    m_shared->wake.notify_one();
    return behindAnother;
}

bool SoundThread::soundWaits(SoundClock::time_point now) const
{
    const std::lock_guard lock(m_shared->mutex);
    return std::any_of(m_shared->sounds.begin(), m_shared->sounds.end(),
                       [now](const Request &request) { return soundStillWanted(request.asked, now); });
}

SoundClock::duration SoundThread::inSoundFor(SoundClock::time_point now) const
{
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->busySince == SoundClock::time_point{} || m_shared->connecting)
        return {};
    return now - m_shared->busySince;
}

std::deque<SoundThread::Request> SoundThread::leave()
{
    std::deque<Request> waiting;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
        waiting.swap(m_shared->sounds);
    }
    m_shared->wake.notify_one();
    return waiting;
}

bool SoundThread::ended() const
{
    return m_ended.wait_for(std::chrono::milliseconds::zero()) == std::future_status::ready;
}

void SoundThread::finish(std::chrono::milliseconds patience)
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
    }
    m_shared->wake.notify_one();
    if (m_ended.wait_for(patience) == std::future_status::ready)
        m_thread.join();
    else
        m_thread.detach();
}

} // namespace ravix
