#pragma once
// SDL_mixer, loaded when the first sound device opens instead of with the program. Its decoders
// bring about twenty more libraries (FluidSynth with GLib and JACK, FLAC, Opus, ...) whose
// loading and relocation a launch would otherwise pay before its first frame, and a headless run
// for nothing. The program does not link SDL_mixer; it needs only its headers.
//
// The library stays loaded until the program ends (unloading it under a running audio thread is
// not safe, and a second open would load it again). Main thread only.

#include <SDL_mixer.h>

#include <string>

namespace engine {

// The SDL_mixer functions the sound device calls, each named as in SDL_mixer.
#define TUK_SDL_MIXER_FUNCTIONS(X)                                                                          \
    X(Mix_Init)                                                                                             \
    X(Mix_Quit)                                                                                             \
    X(Mix_OpenAudio)                                                                                        \
    X(Mix_CloseAudio)                                                                                       \
    X(Mix_QuerySpec)                                                                                        \
    X(Mix_AllocateChannels)                                                                                 \
    X(Mix_ChannelFinished)                                                                                  \
    X(Mix_HookMusicFinished)                                                                                \
    X(Mix_LoadWAV_RW)                                                                                       \
    X(Mix_LoadMUS_RW)                                                                                       \
    X(Mix_FreeChunk)                                                                                        \
    X(Mix_FreeMusic)                                                                                        \
    X(Mix_MusicDuration)                                                                                    \
    X(Mix_PlayChannel)                                                                                      \
    X(Mix_PlayMusic)                                                                                        \
    X(Mix_HaltChannel)                                                                                      \
    X(Mix_HaltMusic)                                                                                        \
    X(Mix_Pause)                                                                                            \
    X(Mix_Resume)                                                                                           \
    X(Mix_PauseMusic)                                                                                       \
    X(Mix_ResumeMusic)                                                                                      \
    X(Mix_Volume)                                                                                           \
    X(Mix_VolumeMusic)

struct SdlMixerLibrary {
#define TUK_SDL_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    TUK_SDL_MIXER_FUNCTIONS(TUK_SDL_MIXER_POINTER)
#undef TUK_SDL_MIXER_POINTER

    // The loaded library, every function found; nullptr with the reason in `error` when it is
    // missing or lacks one of them (the engine then goes on silent). Loads on the first call;
    // a failure is tried again on the next one.
    [[nodiscard]] static const SdlMixerLibrary* get(std::string& error);
};

} // namespace engine
