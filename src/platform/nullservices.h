// Services that do nothing, for the seams whose desktop implementations are not in the
// program yet: no sound, no program start, no link opening, no ending of the session.
#pragma once

#include "linkopener.h"
#include "processstarter.h"
#include "sessionender.h"
#include "sound.h"

namespace ravix {

class NullSoundPlayer final : public SoundPlayer
{
public:
    void beep() override {}
    void playWave(const QString &, Overlap) override {}
};

class NullProcessStarter final : public ProcessStarter
{
public:
    bool startDetached(const QString &, const QStringList &) override { return false; }
};

class NullLinkOpener final : public LinkOpener
{
public:
    bool openUrl(const QUrl &) override { return false; }
};

class NullSessionEnder final : public SessionEnder
{
public:
    void end(Mode) override {}
};

} // namespace ravix
