/*
 * Loads the sound module on a low-priority thread that start() begins once, and emits loaded()
 * when that thread finishes. After that, create() looks up the entry point on the calling thread.
 * If the library did not load or has no such entry, it returns nothing and keeps the library's
 * error text for error().
 */
#include "app/sound_loader.h"

SoundLoader::SoundLoader(const QString& modulePath) : library_(modulePath) {}

SoundLoader::~SoundLoader() {
    if (thread_) {
        // The thread's lambda uses library_, so it has to end before the library goes.
        thread_->wait();
    }
}

void SoundLoader::start() {
    if (thread_) {
        return;
    }
    thread_.reset(QThread::create([this] { library_.load(); }));
    // Queued to this object's (the GUI) thread.
    connect(thread_.get(), &QThread::finished, this, &SoundLoader::loaded);
    thread_->start(QThread::LowPriority);
}

std::unique_ptr<SoundServices> SoundLoader::create(const GameContext& ctx) {
    if (!library_.isLoaded()) {
        error_ = library_.errorString();
        return nullptr;
    }
    const auto entry = reinterpret_cast<CreateSoundFunction>(library_.resolve(kSoundEntryPoint));
    if (!entry) {
        error_ = library_.errorString();
        return nullptr;
    }
    return std::unique_ptr<SoundServices>(entry(ctx));
}

QString SoundUnavailableMessage(const QString& reason) {
    return QStringLiteral("Vorlund cannot play sound or read game pads, so it goes on in silence:\n\n%1\n\n"
                          "Install the game's sound libraries (SDL2, SDL2_mixer and FluidSynth) to hear it.")
        .arg(reason);
}
