#pragma once

#include <QLibrary>
#include <QString>
#include <QThread>

#include <memory>

#include "rules/arcade_net/net_link.h"

// The network module (Qt Network and the libraries it brings), kept off the program's start: loaded on a
// thread once the first window is up, or at once when two-player mode is asked for before that.
class NetworkLoader {
public:
    explicit NetworkLoader(const QString& modulePath);
    ~NetworkLoader();
    NetworkLoader(const NetworkLoader&) = delete;
    NetworkLoader& operator=(const NetworkLoader&) = delete;

    void start();
    // The services, or nothing when the module cannot be loaded (error() says why).
    NetworkServices* services();
    QString error() const { return error_; }

private:
    QLibrary library_;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<NetworkServices> services_;
    bool tried_ = false;
    QString error_;
};
