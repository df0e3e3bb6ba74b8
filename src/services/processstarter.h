// Starts programs for the menu: a program and its arguments, detached, never through a
// shell, with the clock's environment and working folder. Nothing waits for it.
#pragma once

#include <QString>
#include <QStringList>

namespace ravix {

// Whether a program started; when not, `error` is the system's word on why.
struct [[nodiscard]] ProcessStart
{
    bool started = true;
    QString error;
    explicit operator bool() const { return started; }
};

class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    virtual ProcessStart startDetached(const QString &program, const QStringList &arguments) = 0;
};

} // namespace ravix
