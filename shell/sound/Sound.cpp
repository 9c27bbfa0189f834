#include "Sound.h"

#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "BoardLayout.h"
#include "Report.h"
#include "Wav.h"

namespace {

/// libasound's error hook: the file, line, function, error number and a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

/// A speed at and past which a contact plays at full strength: one radius a tick, the
/// fastest a puck goes.
constexpr float FullSpeed = 10.0f;

float Fraction(float value, float full) {
    return std::min(std::max(value / full, 0.0f), 1.0f);
}

} // namespace

Sound::~Sound() {
    Close();
}

void Sound::QuietAudioLibraries() {
    // A player who set the level wants OpenAL's messages, and ALSA's with them. Once
    // is enough, and early: the environment is changed before any thread is running.
    static bool done = false;
    if (done || std::getenv("ALSOFT_LOGLEVEL") != nullptr)
        return;
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // ALSA's messages about cards that are not there go through a hook it lets a
    // program replace. Debian's OpenAL brings libasound in when the program starts
    // (through libsndio), so the hook is there to find; an OpenAL that loads it
    // privately later keeps its messages.
    using SetHandler = int (*)(AlsaErrorHandler);
    if (void* set = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
        reinterpret_cast<SetHandler>(set)(&IgnoreAlsa);
}

void Sound::PrepareFile(int descriptor, const std::string& fileName, int waitSeconds) {
    QuietAudioLibraries();
    m_toFile = true;
    m_file.Open(descriptor, fileName, FileRate, FileChannels, waitSeconds);
}

void Sound::LoadSounds(const DataFolder& data) {
    for (int kind = 0; kind < GameEvent::KindCount; ++kind) {
        WavSound wav;
        std::string error;
        Loaded& loaded = m_loaded[kind];
        loaded = Loaded();
        const std::string path = data.Path(SoundFileNames[kind]);
        if (!LoadWav(path.c_str(), wav, error)) {
            ReportError("%s: %s; that sound stays silent", path.c_str(), error.c_str());
            continue;
        }
        loaded.ok = true;
        loaded.rate = wav.rate;
        loaded.channels = wav.channels;
        loaded.samples = std::move(wav.samples);
    }
}

void Sound::Open(bool device, bool muted) {
    m_on = !muted;
    if (m_toFile) {
        if (!OpenLoopback())
            return;
    } else if (!device || !OpenDevice()) {
        return;
    }
    MakeVoices();
    // A volume set before the output opened.
    SetVolume(m_volume);
}

bool Sound::OpenDevice() {
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr) {
        ReportError("no audio device: the game plays without sound");
        return false;
    }
    m_context = alcCreateContext(m_device, nullptr);
    if (m_context == nullptr || alcMakeContextCurrent(m_context) != ALC_TRUE) {
        ReportError("the audio device would not play (OpenAL error 0x%x): the game plays without sound",
                    static_cast<unsigned>(alcGetError(m_device)));
        Close();
        return false;
    }
    return true;
}

bool Sound::OpenLoopback() {
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    m_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE || open == nullptr ||
        m_render == nullptr || (m_device = open(nullptr)) == nullptr) {
        m_render = nullptr;
        ReportOutputError("the sound file cannot be mixed: this OpenAL has no loopback device");
        return false;
    }
    // Mixed in float and made 16-bit here: OpenAL dithers integer output, which would
    // put noise into a silent file. No head-related filtering or limiter a configuration
    // might ask for either: the file holds the plain stereo mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 FileRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    m_context = alcCreateContext(m_device, attributes);
    if (m_context == nullptr || alcMakeContextCurrent(m_context) != ALC_TRUE) {
        ReportOutputError("the sound file cannot be mixed: OpenAL refused %d samples a second of stereo",
                          FileRate);
        m_render = nullptr;
        if (m_context != nullptr)
            alcDestroyContext(m_context);
        m_context = nullptr;
        alcCloseDevice(m_device);
        m_device = nullptr;
        return false;
    }
    return true;
}

void Sound::MakeVoices() {
    for (int kind = 0; kind < GameEvent::KindCount; ++kind) {
        Loaded& loaded = m_loaded[kind];
        if (!loaded.ok)
            continue;
        alGenBuffers(1, &m_buffers[kind]);
        alBufferData(m_buffers[kind], loaded.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     loaded.samples.data(), static_cast<ALsizei>(loaded.samples.size() * 2), loaded.rate);
        m_hasBuffer[kind] = alGetError() == AL_NO_ERROR;
        // OpenAL keeps its own copy.
        loaded = Loaded();
    }
    for (m_sourceCount = 0; m_sourceCount < Voices; ++m_sourceCount) {
        alGenSources(1, &m_sources[m_sourceCount]);
        if (alGetError() != AL_NO_ERROR)
            break;
        // Every sound plays on a circle around the listener, placed by its direction
        // alone (Start): no distance makes it quieter, it keeps its own level.
        const ALuint source = m_sources[m_sourceCount];
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void Sound::Toggle() {
    if (m_context == nullptr)
        return;
    m_on = !m_on;
    if (!m_on)
        StopAll();
}

void Sound::SetVolume(int volume) {
    m_volume = std::min(std::max(volume, 0), MaxVolume);
    // The listener's gain scales every voice, those already playing too, and so
    // whatever the loopback mixes into the file.
    if (m_context != nullptr)
        alListenerf(AL_GAIN, static_cast<float>(m_volume) / MaxVolume);
}

Sound::State Sound::CurrentState() const {
    if (m_context == nullptr && !m_toFile)
        return State::NoDevice;
    return m_on ? State::On : State::Off;
}

float Sound::Gain(const GameEvent& event) {
    switch (event.kind) {
    case GameEvent::Kind::Stroke:
        // Stroke forces run from 0.3 to 30 with the strength keys; 3 at the start.
        return 0.25f + 0.15f * Fraction(event.strength, 30.0f);
    case GameEvent::Kind::Strike:
        return 0.15f + 0.85f * Fraction(event.strength, FullSpeed);
    case GameEvent::Kind::Wall:
        return 0.1f + 0.6f * Fraction(event.strength, FullSpeed);
    case GameEvent::Kind::Pucks:
        return 0.1f + 0.6f * Fraction(event.strength, 2.0f * FullSpeed);
    case GameEvent::Kind::Goal:
        return 0.8f;
    case GameEvent::Kind::Win:
        return 0.9f;
    }
    return 0.0f;
}

float Sound::Pan(const GameEvent& event) {
    return std::min(std::max(event.x / BoardLayout::GoalLineX, -1.0f), 1.0f);
}

void Sound::Tick(const GameEvents& events) {
    if (m_context == nullptr)
        return;
    if (m_on) {
        for (const GameEvent& event : events)
            Start(event);
    }
    if (m_render != nullptr) {
        m_render(m_device, m_mixed, FramesPerTick);
        for (int i = 0; i < FramesPerTick * FileChannels; ++i) {
            const float clipped = std::min(std::max(m_mixed[i], -1.0f), 1.0f);
            m_mix[i] = static_cast<std::int16_t>(std::lrint(clipped * 32767.0f));
        }
        m_file.Write(m_mix, FramesPerTick * FileChannels);
    }
}

void Sound::Start(const GameEvent& event) {
    const int kind = static_cast<int>(event.kind);
    if (kind < 0 || kind >= GameEvent::KindCount || !m_hasBuffer[kind] || m_sourceCount == 0)
        return;
    // A free source, or else the one that started longest ago.
    int chosen = 0;
    for (int i = 0; i < m_sourceCount; ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(m_sources[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            chosen = i;
            break;
        }
        if (m_started[i] < m_started[chosen])
            chosen = i;
    }
    const ALuint source = m_sources[chosen];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(m_buffers[kind]));
    alSourcef(source, AL_GAIN, Gain(event));
    // In front of the listener at the pan's sine, one unit away: OpenAL Soft's own
    // panning puts it between the ears, and the loopback mixes the file the same way.
    const float pan = Pan(event);
    alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
    alSourcePlay(source);
    m_started[chosen] = ++m_startCount;
}

void Sound::StopAll() {
    for (int i = 0; i < m_sourceCount; ++i)
        alSourceStop(m_sources[i]);
}

bool Sound::Close() {
    if (m_context != nullptr) {
        StopAll();
        alDeleteSources(m_sourceCount, m_sources);
        for (int kind = 0; kind < GameEvent::KindCount; ++kind) {
            if (m_hasBuffer[kind])
                alDeleteBuffers(1, &m_buffers[kind]);
            m_hasBuffer[kind] = false;
        }
        m_sourceCount = 0;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device != nullptr) {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
    m_render = nullptr;
    return m_file.Close();
}
