#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTest>

#include <functional>

// Network tests talk to themselves on this machine only.
inline const QString kLoopback = QStringLiteral("127.0.0.1");

// A port nothing listens on right now.
inline quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs events until `done`, at most five seconds.
inline bool WaitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}
