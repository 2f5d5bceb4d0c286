/*
 * Loads the network module's library, on a low-priority thread after start() or directly in
 * services(), and creates its services once through the exported entry point; services() waits for
 * that thread and keeps its result or error, so every later call returns the same.
 */
#include "app/network_loader.h"

NetworkLoader::NetworkLoader(const QString& modulePath) : library_(modulePath) {}

NetworkLoader::~NetworkLoader() {
    if (thread_) {
        thread_->wait();
    }
}

void NetworkLoader::start() {
    if (thread_ || tried_) {
        return;
    }
    thread_.reset(QThread::create([this] { library_.load(); }));
    thread_->start(QThread::LowPriority);
}

NetworkServices* NetworkLoader::services() {
    if (tried_) {
        return services_.get();
    }
    tried_ = true;
    if (thread_) {
        thread_->wait();
    }
    if (!library_.isLoaded() && !library_.load()) {
        error_ = library_.errorString();
        return nullptr;
    }
    const auto entry = reinterpret_cast<CreateNetworkFunction>(library_.resolve(kNetworkEntryPoint));
    if (!entry) {
        error_ = library_.errorString();
        return nullptr;
    }
    services_.reset(entry());
    return services_.get();
}
