/*
 * Implements WireLink in memory. Sends queue in an outbox only while connected. Connect pairs two
 * links and calls both onConnected hooks. Pump moves each side's queued bytes to its peer as
 * single arrivals until neither side has anything left. close unpairs both sides.
 */
#include "support/fake_link.h"

bool FakeLink::listen(quint16 port, QString& error) {
    // Any open pairing is dropped first. Every attempt is counted, including those refused through
    // refuseListen.
    close();
    ++listens;
    if (refuseListen) {
        error = QStringLiteral("The bound address is already in use");
        return false;
    }
    listenedPort = port;
    return true;
}

void FakeLink::connectTo(const QString& host, quint16 port) {
    close();
    connectedHost = host;
    connectedPort = port;
    connecting_ = true;
}

void FakeLink::send(const QByteArray& bytes) {
    // Bytes sent before Connect, or after close, are dropped and not recorded in sent.
    if (!connected_) {
        return;
    }
    sent.push_back(bytes);
    outbox_.push_back(bytes);
}

void FakeLink::close() {
    connecting_ = false;
    // Closing one side also disconnects its peer. The peer's own outbox is left as it is, and this
    // side's unsent bytes are discarded.
    if (peer_ != nullptr) {
        peer_->connected_ = false;
        peer_->peer_ = nullptr;
    }
    peer_ = nullptr;
    connected_ = false;
    outbox_.clear();
}

void FakeLink::Connect(FakeLink& host, FakeLink& client) {
    host.peer_ = &client;
    client.peer_ = &host;
    host.connected_ = client.connected_ = true;
    client.connecting_ = false;
    if (host.onConnected) {
        host.onConnected();
    }
    if (client.onConnected) {
        client.onConnected();
    }
}

void FakeLink::arrive(const QByteArray& bytes) {
    if (onArrival) {
        onArrival(bytes);
    }
}

int FakeLink::Pump(FakeLink& a, FakeLink& b) {
    int arrivals = 0;
    // Each turn hands one side everything its peer sent so far as one arrival.
    for (int guard = 0; guard < 10000; ++guard) {
        bool moved = false;
        for (FakeLink* from : {&a, &b}) {
            if (from->outbox_.empty()) {
                continue;
            }
            QByteArray bytes;
            for (const QByteArray& part : from->outbox_) {
                bytes += part;
            }
            from->outbox_.clear();
            FakeLink* to = from == &a ? &b : &a;
            // The outbox is cleared even when the link is no longer paired with the other, so
            // those bytes are lost, not delivered later.
            if (from->peer_ == to) {
                to->arrive(bytes);
                ++arrivals;
                moved = true;
            }
        }
        if (!moved) {
            break;
        }
    }
    return arrivals;
}

QByteArray FakeLink::sentBytes() const {
    QByteArray all;
    for (const QByteArray& part : sent) {
        all += part;
    }
    return all;
}
