/*
 * Reads and writes whole files for the tests, and holds process or thread limits down for an
 * object's lifetime. Each guard saves the old state in its constructor, and its destructor
 * restores it only if the change took hold.
 */
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <future>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace ravix::test {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    // The check macros return from this function only, so the caller runs on after a failure.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

FullDisk::FullDisk(rlim_t bytes)
{
    // A write past the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        return;
    rlimit small = m_old;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again without
    // privilege.
    small.rlim_cur = bytes;
    m_holds = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FullDisk::~FullDisk()
{
    if (m_holds)
        setrlimit(RLIMIT_FSIZE, &m_old);
}

namespace {

constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool capabilities(__user_cap_data_struct *data, bool set)
{
    // Pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

PermissionsObeyed::PermissionsObeyed()
{
    if (!capabilities(m_old, false))
        return;
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(m_old), std::end(m_old), std::begin(reduced));
    bool had = false;
    for (const int cap : kOverrides) {
        // Capability 3 is bit 3 of word 0.
        had = had || (reduced[cap / 32].effective & (1u << (cap % 32)));
        reduced[cap / 32].effective &= ~(1u << (cap % 32));
    }
    // Nothing to drop: m_changed stays false and the destructor leaves the set alone.
    if (!had) {
        m_holds = true;
        return;
    }
    m_changed = capabilities(reduced, true);
    m_holds = m_changed;
}

PermissionsObeyed::~PermissionsObeyed()
{
    if (m_changed)
        capabilities(m_old, true);
}

bool finishesWithin(std::chrono::milliseconds patience, const std::function<void()> &work)
{
    // The detached thread may outlive this call, so it shares the promise and copies the work;
    // whatever that captures by reference must live as long.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work, done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(patience) == std::future_status::ready;
}

} // namespace ravix::test
