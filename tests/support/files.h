// Files as the tests read and write them, and a disk that fills up under a save.
#pragma once

#include <QByteArray>
#include <QString>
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

} // namespace ravix::test
