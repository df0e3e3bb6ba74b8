#include "canberraoutput.h"

#include <canberra.h>
#include <cstdint>
#include <dlfcn.h>
#include <initializer_list>
#include <optional>
#include <utility>

namespace ravix {

namespace {

// The library's functions that the clock calls, each looked up by its own name.
#define RAVIX_CANBERRA_FUNCTIONS(X)                                                                          \
    X(ca_context_create)                                                                                     \
    X(ca_context_change_props)                                                                               \
    X(ca_context_open)                                                                                       \
    X(ca_context_destroy)                                                                                    \
    X(ca_context_play_full)                                                                                  \
    X(ca_context_playing)                                                                                    \
    X(ca_context_cancel)                                                                                     \
    X(ca_proplist_create)                                                                                    \
    X(ca_proplist_sets)                                                                                      \
    X(ca_proplist_destroy)

struct Canberra
{
#define RAVIX_CANBERRA_POINTER(name) decltype(&::name) name = nullptr;
    RAVIX_CANBERRA_FUNCTIONS(RAVIX_CANBERRA_POINTER)
#undef RAVIX_CANBERRA_POINTER
};

// The library, loaded at the first call and kept for the rest of the program (a sound
// thread left to itself may still be inside it); null where it cannot be loaded whole.
const Canberra *canberra()
{
    static const std::optional<Canberra> library = []() -> std::optional<Canberra> {
        void *handle = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return std::nullopt;
        Canberra found;
        bool whole = true;
#define RAVIX_CANBERRA_FIND(name)                                                                            \
    found.name = reinterpret_cast<decltype(found.name)>(::dlsym(handle, #name));                             \
    whole = whole && found.name;
        RAVIX_CANBERRA_FUNCTIONS(RAVIX_CANBERRA_FIND)
#undef RAVIX_CANBERRA_FIND
        if (!whole)
            return std::nullopt;
        return found;
    }();
    return library ? &*library : nullptr;
}

constexpr std::uint32_t kBeepId = 1; // beeps share one id; they are never asked after or stopped
constexpr std::uint32_t kFirstFileId = kBeepId + 1;

// The warning beep: the sound theme's bell, or its dialog warning where the theme has no bell.
const char *const kBeepEvents[] = {"bell", "dialog-warning"};
const char *const kDescription = "ravix chime";

// The properties of one sound.
class Properties
{
public:
    Properties(const Canberra &ca, std::initializer_list<std::pair<const char *, const char *>> values)
        : m_ca(ca)
    {
        if (m_ca.ca_proplist_create(&m_list) != CA_SUCCESS) {
            m_list = nullptr;
            return;
        }
        for (const auto &[key, value] : values)
            m_ca.ca_proplist_sets(m_list, key, value);
    }
    ~Properties()
    {
        if (m_list)
            m_ca.ca_proplist_destroy(m_list);
    }
    Properties(const Properties &) = delete;
    Properties &operator=(const Properties &) = delete;

    ca_proplist *list() const { return m_list; }

private:
    const Canberra &m_ca;
    ca_proplist *m_list = nullptr;
};

SoundOutput::Outcome outcomeOf(int result)
{
    if (result == CA_SUCCESS)
        return SoundOutput::Outcome::Done;
    if (result == CA_ERROR_DISCONNECTED || result == CA_ERROR_STATE)
        return SoundOutput::Outcome::Lost;
    return SoundOutput::Outcome::Failed;
}

class CanberraOutput final : public SoundOutput
{
public:
    explicit CanberraOutput(FileFailed fileFailed) : m_fileFailed(std::move(fileFailed)) {}
    ~CanberraOutput() override { disconnect(); }
    CanberraOutput(const CanberraOutput &) = delete;
    CanberraOutput &operator=(const CanberraOutput &) = delete;

    bool connect() override
    {
        m_ca = canberra();
        if (!m_ca || m_ca->ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return false;
        }
        int result = m_ca->ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "ravix",
                                                   CA_PROP_APPLICATION_ID, "ravix", nullptr);
        if (result == CA_SUCCESS)
            result = m_ca->ca_context_open(m_context);
        if (result != CA_SUCCESS) {
            disconnect();
            return false;
        }
        return true;
    }

    void disconnect() override
    {
        // Sounds still playing end here, their reports too.
        if (m_context)
            m_ca->ca_context_destroy(m_context);
        m_context = nullptr;
        m_file = 0;
    }

    Outcome beep() override
    {
        if (!m_context)
            return Outcome::Lost;
        int result = CA_ERROR_NOTFOUND;
        for (const char *event : kBeepEvents) {
            const Properties properties(
                *m_ca, {{CA_PROP_EVENT_ID, event}, {CA_PROP_EVENT_DESCRIPTION, kDescription}});
            if (!properties.list())
                return Outcome::Failed;
            result = m_ca->ca_context_play_full(m_context, kBeepId, properties.list(), nullptr, nullptr);
            if (result != CA_ERROR_NOTFOUND)
                break;
        }
        return outcomeOf(result);
    }

    Outcome playFile(const std::string &path) override
    {
        if (!m_context)
            return Outcome::Lost;
        const Properties properties(*m_ca, {{CA_PROP_MEDIA_FILENAME, path.c_str()},
                                            {CA_PROP_EVENT_DESCRIPTION, kDescription},
                                            {CA_PROP_CANBERRA_CACHE_CONTROL, "never"}});
        if (!properties.list())
            return Outcome::Failed;
        const std::uint32_t id = m_nextFileId++;
        if (m_nextFileId < kFirstFileId)
            m_nextFileId = kFirstFileId;
        const int result =
            m_ca->ca_context_play_full(m_context, id, properties.list(), &CanberraOutput::ended, this);
        if (result != CA_SUCCESS)
            return outcomeOf(result);
        m_file = id;
        return Outcome::Done;
    }

    bool filePlays() override
    {
        int playing = 0;
        // The end's report may still be on its way: the sound server knows.
        if (m_file != 0 &&
            (!m_context || m_ca->ca_context_playing(m_context, m_file, &playing) != CA_SUCCESS || !playing))
            m_file = 0;
        return m_file != 0;
    }

    void stopFile() override
    {
        if (m_file != 0 && m_context)
            m_ca->ca_context_cancel(m_context, m_file);
        m_file = 0;
    }

private:
    // On the library's own thread, or on the sound thread while it stops a file or closes
    // the connection; never after that.
    static void ended(ca_context *, std::uint32_t, int error, void *self)
    {
        // Some files are found unplayable only once playback has begun.
        if (error != CA_SUCCESS && error != CA_ERROR_CANCELED && error != CA_ERROR_DESTROYED)
            static_cast<CanberraOutput *>(self)->m_fileFailed();
    }

    const FileFailed m_fileFailed;

    const Canberra *m_ca = nullptr;
    ca_context *m_context = nullptr;
    std::uint32_t m_file = 0; // the file of ours started last; 0 for none
    std::uint32_t m_nextFileId = kFirstFileId;
};

} // namespace

std::unique_ptr<SoundOutput> makeCanberraOutput(SoundOutput::FileFailed fileFailed)
{
    return std::make_unique<CanberraOutput>(std::move(fileFailed));
}

} // namespace ravix
