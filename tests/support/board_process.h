#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The server program on a free loopback port, with its data in a folder of the test's own.
class BoardProcess {
public:
    // `launcher`: a program (with its arguments) that starts the server, such as prlimit.
    explicit BoardProcess(const QString& folder, QStringList options = {},
                          const QString& listen = QStringLiteral("127.0.0.1:0"), QStringList launcher = {}) {
        const QStringList server{QStringLiteral(VORLUND_OUT_DIR "/vorlund-board"), QStringLiteral("--listen"),
                                 listen, QStringLiteral("--data"), folder};
        // Games meet on a free port of their own too, unless the test names one.
        const QStringList games = options.contains(QStringLiteral("--games"))
                                      ? QStringList()
                                      : QStringList{QStringLiteral("--games"), QStringLiteral("127.0.0.1:0")};
        const QStringList command = launcher + server + games + options;
        process_.setProgram(command.front());
        process_.setArguments(command.mid(1));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(10000)) {
            return;
        }
        const QRegularExpression serving(QStringLiteral("serving http://\\S+:(\\d+)/"));
        const QRegularExpression meeting(QStringLiteral("games meet at \\S+:(\\d+)"));
        QByteArray out;
        while (port == 0 && process_.waitForReadyRead(20000)) {
            out += process_.readAllStandardOutput();
            const auto match = serving.match(QString::fromUtf8(out));
            if (match.hasMatch()) {
                port = quint16(match.captured(1).toUInt());
            }
            const auto games = meeting.match(QString::fromUtf8(out));
            if (games.hasMatch()) {
                gamesPort = quint16(games.captured(1).toUInt());
            }
        }
    }
    ~BoardProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10000)) {
                process_.kill();
                process_.waitForFinished(10000);
            }
        }
    }
    qint64 pid() const { return process_.processId(); }
    void waitGone() { process_.waitForFinished(10000); }

    quint16 port = 0;
    quint16 gamesPort = 0;

private:
    QProcess process_;
};
