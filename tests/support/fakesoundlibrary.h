// A sound library that the tests watch and steer, in place of libcanberra behind the
// sound thread. Every call is noted with the number of the output (one per sound thread)
// that made it: "1 connect", "1 file /tmp/a.wav", "2 beep". The server can be down, a
// call can be held up until the test lets it go (a library that hangs), a call can find
// the connection lost, and the file that plays can end, or end with an error.
// For the tests that link the platform library.
#pragma once

#include "soundthread.h"

#include <QStringList>
#include <condition_variable>
#include <mutex>

namespace ravix::test {

class FakeSoundLibrary
{
public:
    using Outcome = SoundOutput::Outcome;

    // Lets every held call go and waits until every output has been closed and freed:
    // a thread left to itself uses the library until then.
    ~FakeSoundLibrary()
    {
        std::unique_lock lock(m_mutex);
        m_holdUp.clear();
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_alive == 0; });
    }

    SoundThread::OutputMaker maker()
    {
        return [this](SoundOutput::FileFailed failed) {
            return std::make_unique<Output>(*this, std::move(failed));
        };
    }

    QStringList calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // Whether the calls so far end with these.
    bool callsEndWith(const QStringList &last) const
    {
        const QStringList all = calls();
        return all.size() >= last.size() && all.mid(all.size() - last.size()) == last;
    }

    void setServerUp(bool up) { set(m_serverUp, up); }
    void setFilesStart(bool start) { set(m_filesStart, start); }
    // The next call with this name ("connect", "file PATH", "beep") waits until letGo().
    void holdUp(const QString &call) { set(m_holdUp, call); }
    void letGo() { set(m_holdUp, QString()); }
    // The next call with this name finds the connection lost.
    void loseConnectionAt(const QString &call) { set(m_loseAt, call); }
    // The file that plays ends: normally, or with an error that the library reports.
    void fileEnds() { set(m_filePlays, false); }
    void fileFails()
    {
        SoundOutput::FileFailed report;
        {
            const std::lock_guard lock(m_mutex);
            m_filePlays = false;
            report = m_lastReport;
        }
        report();
    }

private:
    class Output final : public SoundOutput
    {
    public:
        Output(FakeSoundLibrary &library, FileFailed failed) : m_library(library), m_failed(std::move(failed))
        {
            const std::lock_guard lock(m_library.m_mutex);
            m_number = ++m_library.m_made;
            ++m_library.m_alive;
        }
        ~Output() override
        {
            m_library.note(m_number, QStringLiteral("gone"));
            const std::lock_guard lock(m_library.m_mutex);
            --m_library.m_alive;
            m_library.m_changed.notify_all();
        }

        bool connect() override
        {
            m_library.note(m_number, QStringLiteral("connect"));
            const std::lock_guard lock(m_library.m_mutex);
            return m_library.m_serverUp;
        }
        void disconnect() override { m_library.note(m_number, QStringLiteral("disconnect")); }
        Outcome beep() override { return m_library.outcome(m_number, QStringLiteral("beep")); }
        Outcome playFile(const std::string &path) override
        {
            const Outcome outcome =
                m_library.outcome(m_number, QStringLiteral("file ") + QString::fromStdString(path));
            const std::lock_guard lock(m_library.m_mutex);
            if (outcome == Outcome::Done && !m_library.m_filesStart)
                return Outcome::Failed;
            if (outcome == Outcome::Done) {
                m_library.m_filePlays = true;
                m_library.m_lastReport = m_failed;
            }
            return outcome;
        }
        bool filePlays() override
        {
            const std::lock_guard lock(m_library.m_mutex);
            return m_library.m_filePlays;
        }
        void stopFile() override
        {
            m_library.note(m_number, QStringLiteral("stop"));
            m_library.fileEnds();
        }

    private:
        FakeSoundLibrary &m_library;
        const FileFailed m_failed;
        int m_number = 0;
    };

    template<typename T> void set(T &field, T value)
    {
        const std::lock_guard lock(m_mutex);
        field = std::move(value);
        m_changed.notify_all();
    }

    // Notes the call, and holds it up while the test asks for that.
    void note(int output, const QString &call)
    {
        std::unique_lock lock(m_mutex);
        m_calls << QString::number(output) + u' ' + call;
        m_changed.wait(lock, [&] { return m_holdUp != call; });
    }

    Outcome outcome(int output, const QString &call)
    {
        note(output, call);
        const std::lock_guard lock(m_mutex);
        if (m_loseAt == call) {
            m_loseAt.clear();
            return Outcome::Lost;
        }
        return Outcome::Done;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_calls;
    bool m_serverUp = true;
    bool m_filesStart = true;
    bool m_filePlays = false;
    QString m_holdUp;
    QString m_loseAt;
    SoundOutput::FileFailed m_lastReport;
    int m_made = 0;
    int m_alive = 0;
};

} // namespace ravix::test
