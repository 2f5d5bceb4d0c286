#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <vector>

#include "rules/arcade_net/net_link.h"

// An in-memory connection for lobby and fight rules: what one side sends waits in the other's inbox until
// the test delivers it, so no handler runs inside another.
class FakeLink : public WireLink {
public:
    bool listen(quint16 port, QString& error) override;
    void connectTo(const QString& host, quint16 port) override;
    bool isConnected() const override { return connected_; }
    bool isConnecting() const override { return connecting_; }
    void send(const QByteArray& bytes) override;
    void close() override;
    QString localAddress() const override { return QStringLiteral("10.0.0.7"); }
    void offerGame(const CoordinatorAddress& at, const GameOffer& offer) override {
        offeredAt = at;
        offers.push_back(offer);
    }
    void connectByCode(const CoordinatorAddress& at, const QString& code) override {
        offeredAt = at;
        codesAsked.push_back(code);
        connecting_ = true;
    }

    // Joins two links as a live connection and tells both sides.
    static void Connect(FakeLink& host, FakeLink& client);
    // Delivers everything waiting on both sides, in turns, until both are quiet. Returns the arrivals.
    static int Pump(FakeLink& a, FakeLink& b);
    // Hands bytes to this side as one arrival from its peer.
    void arrive(const QByteArray& bytes);
    // Everything this side sent, one entry per send.
    std::vector<QByteArray> sent;
    // All sent bytes joined.
    QByteArray sentBytes() const;

    // Scripted answers.
    bool refuseListen = false;
    quint16 listenedPort = 0;
    int listens = 0;
    CoordinatorAddress offeredAt;
    std::vector<GameOffer> offers;
    std::vector<QString> codesAsked;
    QString connectedHost;
    quint16 connectedPort = 0;

private:
    FakeLink* peer_ = nullptr;
    std::deque<QByteArray> outbox_;
    bool connected_ = false;
    bool connecting_ = false;
};
