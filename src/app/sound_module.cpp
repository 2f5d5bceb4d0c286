// The sound module's entry point: the only code the program reaches in it.
#include "app/sdl_pads.h"
#include "app/sdl_sound.h"
#include "app/sound_services.h"

namespace {
class SdlServices : public SoundServices {
public:
    explicit SdlServices(const GameContext& ctx) : sound_(ctx), pads_(ctx) {}
    Sound& sound() override { return sound_; }
    GamePads& pads() override { return pads_; }

private:
    SdlSound sound_;
    SdlGamePads pads_;
};
} // namespace

extern "C" Q_DECL_EXPORT SoundServices* VorlundCreateSound(const GameContext& ctx) {
    return new SdlServices(ctx);
}
