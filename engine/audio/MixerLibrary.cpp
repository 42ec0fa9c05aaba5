// The mixer library is opened on the first mixer call, when a sound device is actually
// used, instead of being linked: it pulls in some forty libraries of its own (decoders,
// synthesizers, sound servers) whose loading and relocation was most of the game's start,
// and which a headless run or a machine without a sound card never needs.
//
// This file defines the mixer functions the audio service calls; each one finds the real
// function in the library on first use. A mixer function the game starts to use needs
// its line here.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace {

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

void* MixerHandle() {
    static void* const handle = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class F>
F* MixerFunction(const char* name) {
    void* handle = MixerHandle();
    return handle ? reinterpret_cast<F*>(dlsym(handle, name)) : nullptr;
}

// Where the library is missing, calls that report errors say why; the others do nothing.
int Unavailable() {
    const char* why = dlerror();
    return SDL_SetError("cannot load %s%s%s", kMixerLibrary, why ? ": " : "", why ? why : "");
}

}  // namespace

#define PAPERROUTE_MIXER_CALL(name, fallback, ...)                                   \
    static auto* const call = MixerFunction<decltype(name)>(#name);                    \
    if (!call) return fallback;                                                        \
    return call(__VA_ARGS__)

extern "C" {

int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    static auto* const call = MixerFunction<decltype(Mix_OpenAudio)>("Mix_OpenAudio");
    if (!call) return Unavailable();
    return call(frequency, format, channels, chunksize);
}
void SDLCALL Mix_CloseAudio(void) {
    static auto* const call = MixerFunction<decltype(Mix_CloseAudio)>("Mix_CloseAudio");
    if (call) call();
}
void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    static auto* const call = MixerFunction<decltype(Mix_FreeChunk)>("Mix_FreeChunk");
    if (call) call(chunk);
}
int SDLCALL Mix_AllocateChannels(int numchans) { PAPERROUTE_MIXER_CALL(Mix_AllocateChannels, 0, numchans); }
Mix_Chunk* SDLCALL Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static auto* const call = MixerFunction<decltype(Mix_LoadWAV_RW)>("Mix_LoadWAV_RW");
    if (!call) {
        if (freesrc && src) SDL_RWclose(src);
        Unavailable();
        return nullptr;
    }
    return call(src, freesrc);
}
int SDLCALL Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    PAPERROUTE_MIXER_CALL(Mix_PlayChannel, -1, channel, chunk, loops);
}
int SDLCALL Mix_Volume(int channel, int volume) { PAPERROUTE_MIXER_CALL(Mix_Volume, 0, channel, volume); }
int SDLCALL Mix_HaltChannel(int channel) { PAPERROUTE_MIXER_CALL(Mix_HaltChannel, 0, channel); }
int SDLCALL Mix_Playing(int channel) { PAPERROUTE_MIXER_CALL(Mix_Playing, 0, channel); }
Mix_Chunk* SDLCALL Mix_GetChunk(int channel) { PAPERROUTE_MIXER_CALL(Mix_GetChunk, nullptr, channel); }

}  // extern "C"
