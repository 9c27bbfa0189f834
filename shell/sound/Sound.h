#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "DataFolder.h"
#include "GameEvent.h"
#include "ShellRequest.h"
#include "SoundFile.h"
#include "TickRate.h"

/// The game's sound: a sound for each kind of event, read from the data folder, played
/// through OpenAL Soft as the ticks report them. The mix goes to the audio device, or,
/// for --sound-to, through OpenAL's loopback device into a WAV file exactly one tick of
/// samples a tick, so the file lines up with the trace whatever the pace. Playing
/// allocates nothing: the sources are a fixed pool.
class Sound {
public:
    /// What the help says of the sound.
    enum class State { On, Off, NoDevice };

    /// The file's sample rate, and its samples a tick at the game's own pace
    /// (NominalTicksPerSecond): the file's clock is the ticks', 800 samples a tick at
    /// any pace.
    static constexpr int FileRate = 48000;
    static constexpr int FramesPerTick = FileRate / NominalTicksPerSecond;
    static constexpr int FileChannels = 2;
    /// Sounds that can play at once; a new one past them cuts the oldest short.
    static constexpr int Voices = 16;

    Sound() = default;
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    /// The audio libraries write to stderr on their own: they are told to keep quiet,
    /// unless the player asked OpenAL for its messages (ALSOFT_LOGLEVEL). Called before
    /// any window opens.
    static void QuietAudioLibraries();
    /// Mixes into the file that --sound-to names, opened (OpenOutput) as `descriptor`,
    /// which it takes and empties; `fileName` names it in messages.
    void PrepareFile(int descriptor, const std::string& fileName, int waitSeconds);
    /// Reads the sounds from `data`. One that is missing or damaged is reported once
    /// and stays silent; call it while the start-up problems are listed.
    void LoadSounds(const DataFolder& data);
    /// Opens the output: the loopback into the prepared file, else the audio device
    /// when `device` (there is none to open with no clock to keep, headless). No audio
    /// device is one message, and the game plays on without sound. `muted`: starts off.
    void Open(bool device, bool muted);
    /// K: sound off, or on again. Without an output it stays as it is.
    void Toggle();
    State CurrentState() const;

    /// The loudest of the volume's steps; the sound starts there.
    static constexpr int MaxVolume = LoudestVolume;
    /// - and =: one step quieter (`step` -1) or louder (+1), held within 0 and
    /// MaxVolume. 0 is silent with the sound still on. It scales the file's mix too.
    void StepVolume(int step) { SetVolume(m_volume + step); }
    /// Sets the volume's step, held within 0 and MaxVolume; before Open too.
    void SetVolume(int volume);
    int Volume() const { return m_volume; }

    /// After each tick: plays what the tick reported and, into a file, mixes one tick.
    void Tick(const GameEvents& events);
    /// Stops the sound and closes the output; false (reported) if the file lost output.
    bool Close();

    /// How loud an event plays, 0 to 1: strikes, walls and pucks meeting louder the
    /// faster the pucks.
    static float Gain(const GameEvent& event);
    /// Where an event sounds from, -1 full left to 1 full right: its place along the
    /// board as the default view shows it, linear in x from one goal line (the
    /// computer's, left) to the other, and held there beyond them.
    static float Pan(const GameEvent& event);

private:
    bool OpenDevice();
    bool OpenLoopback();
    /// Buffers from the loaded sounds, sources for the pool.
    void MakeVoices();
    void Start(const GameEvent& event);
    void StopAll();

    SoundFile m_file;
    bool m_toFile = false;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    /// Renders the loopback's mix; null without a file.
    void (*m_render)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;
    bool m_on = false;
    int m_volume = MaxVolume;

    /// The sounds as read, until they are handed to OpenAL.
    struct Loaded {
        bool ok = false;
        int rate = 0;
        int channels = 0;
        std::vector<std::int16_t> samples;
    };
    Loaded m_loaded[GameEvent::KindCount];
    ALuint m_buffers[GameEvent::KindCount] = {};
    bool m_hasBuffer[GameEvent::KindCount] = {};
    ALuint m_sources[Voices] = {};
    int m_sourceCount = 0;
    /// When each source last started, counted in sounds started, to find the oldest.
    std::uint64_t m_started[Voices] = {};
    std::uint64_t m_startCount = 0;
    float m_mixed[FramesPerTick * FileChannels] = {};
    std::int16_t m_mix[FramesPerTick * FileChannels] = {};
};
