#pragma once

#include <QLibrary>
#include <QObject>
#include <QThread>
#include <memory>

#include "app/sound_services.h"

// Maps the sound module off the GUI thread (SDL, SDL_mixer and FluidSynth bring some fifty libraries
// along) and makes its services on the GUI thread once it is in.
class SoundLoader : public QObject {
    Q_OBJECT
public:
    explicit SoundLoader(const QString& modulePath);
    ~SoundLoader() override;
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;

    void start();
    // After loaded(): the services, or nothing with error() saying why.
    std::unique_ptr<SoundServices> create(const GameContext& ctx);
    QString error() const { return error_; }

signals:
    void loaded();

private:
    QLibrary library_;
    std::unique_ptr<QThread> thread_;
    QString error_;
};

// The message for a sound module that could not be loaded; the game goes on without sound.
QString SoundUnavailableMessage(const QString& reason);
