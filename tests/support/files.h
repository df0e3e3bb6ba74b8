// Files as the tests read and write them, and a disk that fills up under a save.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>

namespace ravix::test {

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);

// Writes the file anew, with the folders it needs; a failure fails the test.
void writeFile(const QString &path, const QByteArray &data);

// While it lives, no file of the process may grow past `bytes` bytes, as if the disk were
// full: a save that writes more fails part-way. Check holds() before relying on it.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool holds() const { return m_holds; }

private:
    rlimit m_old{};
    bool m_holds = false;
};

// While it lives, this thread and the threads it starts obey the permission bits of files
// and folders even when the tests run as the superuser: the capabilities that override
// them leave its effective set (they stay permitted, and come back at the end). For other
// users nothing changes. Check holds() before relying on it.
class PermissionsObeyed
{
public:
    PermissionsObeyed();
    ~PermissionsObeyed();
    PermissionsObeyed(const PermissionsObeyed &) = delete;
    PermissionsObeyed &operator=(const PermissionsObeyed &) = delete;

    bool holds() const { return m_holds; }

private:
    __user_cap_data_struct m_old[_LINUX_CAPABILITY_U32S_3]{};
    bool m_changed = false;
    bool m_holds = false;
};

// Runs `work` on a thread of its own and waits for it up to `patience`: false when it is
// still running then (it is left to block, so that the test fails instead of hanging).
bool finishesWithin(std::chrono::milliseconds patience, const std::function<void()> &work);

} // namespace ravix::test
