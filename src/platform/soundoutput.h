// What the sound thread needs of a sound library: one connection to the desktop's sound
// server, the warning beep, and one WAVE file of the clock's own at a time, which can be
// asked after and stopped. Only the sound thread calls it, and any call may take long or
// never return (see SoundThread).
#pragma once

#include <functional>
#include <string>

namespace ravix {

class SoundOutput
{
public:
    enum class Outcome
    {
        Done,
        Failed,
        Lost // the connection broke since it was made: connect again
    };
    // Called on any thread when a file of ours ended with an error; given to the output
    // when it is made.
    using FileFailed = std::function<void()>;

    virtual ~SoundOutput() = default;
    virtual bool connect() = 0;
    // Closes the connection; what still plays ends with it.
    virtual void disconnect() = 0;
    virtual Outcome beep() = 0;
    // Starts the file in the background; it becomes the file of ours.
    virtual Outcome playFile(const std::string &path) = 0;
    virtual bool filePlays() = 0;
    virtual void stopFile() = 0;
};

} // namespace ravix
