// vorlund-board: the community board's server. Any community can run one and point its players' games at it.
#include "board_server/admin.h"
#include "board_server/board_server.h"
#include "board_server/game_coordinator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
// "127.0.0.1:8765" or "[::1]:8765"; false when either half is not understood. "[::]" serves every address
// of both kinds, as administrators expect of it.
bool parseListen(const QString& text, QHostAddress& address, quint16& port) {
    // Splits at the last colon, so the colons inside an IPv6 host stay with the host. For example,
    // "[::1]:8765" gives the host "[::1]" and the port "8765". Text with no colon, or with a colon
    // first, has no host and is refused.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        return false;
    }
    QString host = text.left(colon);
    // Brackets are stripped only when both are present, so "[::1]" reaches setAddress as "::1".
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    bool ok = false;
    // A port above 65535 is refused before the narrowing cast below, so "host:70000" fails instead
    // of wrapping round to a small port. A port of 0 passes this check.
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (!ok || number > 65535 || !address.setAddress(host)) {
        return false;
    }
    // "[::]" is turned into QHostAddress::Any, which listens on IPv4 and IPv6 alike. shown()
    // writes Any back as "[::]", so messages echo what the administrator typed.
    if (address == QHostAddress(QHostAddress::AnyIPv6)) {
        address = QHostAddress(QHostAddress::Any);
    }
    port = quint16(number);
    return true;
}

// Writes an address the way parseListen reads it. IPv6 gets brackets so that the ":port" appended
// after it can still be told apart from the address.
QString shown(const QHostAddress& address) {
    if (address == QHostAddress(QHostAddress::Any)) {
        return QStringLiteral("[::]");
    }
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
               : address.toString();
}

// Every start-up error ends here: one line on standard error and exit status 2.
int fail(const QString& text) {
    std::fprintf(stderr, "vorlund-board: %s\n", qPrintable(text));
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorlund-board"));
    // The admin command is caught before any parser is built, so its own arguments never meet
    // QCommandLineParser. mid(2) drops the program name and the word "admin".
    if (argc > 1 && QByteArray(argv[1]) == "admin") {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunAdmin(QCoreApplication::arguments().mid(2), out, err, QDateTime::currentSecsSinceEpoch());
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The Vorlund community board: a shout box over HTTP.\n`vorlund-board admin --help` tells "
        "how to remove shouts, block addresses and refuse words."));
    parser.addHelpOption();
    const QCommandLineOption listen(
        QStringLiteral("listen"),
        QStringLiteral("Address and port to serve; may be given more than once. [::]:PORT serves every "
                       "address, IPv4 and IPv6."),
        QStringLiteral("host:port"), QStringLiteral("127.0.0.1:8765"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder that holds the shouts' database."),
                                  QStringLiteral("dir"),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                      QStringLiteral("/vorlund-board"));
    const QCommandLineOption rate(QStringLiteral("posts-per-minute"),
                                  QStringLiteral("Posts allowed from one address a minute (0: no limit)."),
                                  QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption keep(QStringLiteral("max-shouts"), QStringLiteral("Shouts kept, the newest."),
                                  QStringLiteral("n"), QStringLiteral("10000"));
    // The defaults come from default-constructed ConnectionCaps and BoardSettings, so the help
    // text shows the numbers the server uses when the option is left out.
    const QCommandLineOption perAddress(
        QStringLiteral("connections-per-address"),
        QStringLiteral("Connections one address (an IPv6 /64) may hold open at once."), QStringLiteral("n"),
        QString::number(ConnectionCaps{}.perAddress));
    const QCommandLineOption keepAddresses(
        QStringLiteral("keep-addresses"),
        QStringLiteral("Days a shout's address is kept for moderation, then forgotten (0: never kept)."),
        QStringLiteral("days"), QString::number(BoardSettings{}.keepAddressDays));
    const QCommandLineOption games(
        QStringLiteral("games"),
        QStringLiteral("Address and port where games find each other by invite code and are relayed when "
                       "they cannot reach each other; may be given more than once."),
        QStringLiteral("host:port"), QStringLiteral("127.0.0.1:8766"));
    const QCommandLineOption relayOnly(
        QStringLiteral("relay-only"),
        QStringLiteral("Never give a host's address to a player: every match goes through this server."));
    parser.addOptions({listen, data, rate, keep, perAddress, keepAddresses, games, relayOnly});
    parser.process(app);

    // Every address an option names; false when one is not understood.
    const auto addressesOf = [&parser](const QCommandLineOption& option,
                                       std::vector<std::pair<QHostAddress, quint16>>& into) {
        for (const QString& text : parser.values(option)) {
            QHostAddress address;
            quint16 port = 0;
            if (!parseListen(text, address, port)) {
                return false;
            }
            into.emplace_back(address, port);
        }
        return true;
    };
    std::vector<std::pair<QHostAddress, quint16>> listens;
    if (!addressesOf(listen, listens)) {
        return fail(QStringLiteral("--listen wants host:port, such as 127.0.0.1:8765"));
    }
    std::vector<std::pair<QHostAddress, quint16>> gameListens;
    if (!addressesOf(games, gameListens)) {
        return fail(QStringLiteral("--games wants host:port, such as 127.0.0.1:8766"));
    }
    // `ok` is shared by every conversion below, and each check reads it right after its own
    // conversion.
    bool ok = false;
    BoardSettings settings;
    settings.caps.perAddress = parser.value(perAddress).toInt(&ok);
    if (!ok || settings.caps.perAddress < 1) {
        return fail(QStringLiteral("--connections-per-address wants a whole number, 1 or more"));
    }
    // The board and the games share the open-files limit half and half; a relayed match holds two.
    settings.caps.total = std::max(8, ConnectionsWithinFileLimit() / 2);
    CoordinatorSettings gameSettings;
    // The coordinator gets the same cap, which is the other half of the file budget.
    gameSettings.total = settings.caps.total;
    gameSettings.relayOnly = parser.isSet(relayOnly);
    settings.keepAddressDays = parser.value(keepAddresses).toInt(&ok);
    if (!ok || settings.keepAddressDays < 0) {
        return fail(QStringLiteral("--keep-addresses wants a whole number of days, 0 or more"));
    }
    settings.postsPerMinute = parser.value(rate).toInt(&ok);
    if (!ok || settings.postsPerMinute < 0) {
        return fail(QStringLiteral("--posts-per-minute wants a whole number, 0 or more"));
    }
    settings.maxShouts = parser.value(keep).toLongLong(&ok);
    if (!ok || settings.maxShouts < 1) {
        return fail(QStringLiteral("--max-shouts wants a whole number, 1 or more"));
    }

    // A relative --data path is resolved against the working directory at start, and the absolute
    // path is what the messages below report.
    const QString folder = QDir(parser.value(data)).absolutePath();
    ShoutStore store;
    QString error;
    if (!store.open(folder, &error)) {
        return fail(QStringLiteral("cannot open the shouts in %1: %2").arg(folder, error));
    }
    // The directory, server and coordinator live in main's frame until app.exec() returns. The
    // game-list lambda can therefore hold `directory` by reference.
    GameDirectory directory;
    BoardServer server(store, settings);
    server.setGameList([&directory] { return directory.publicJson(QDateTime::currentMSecsSinceEpoch()); });
    GameCoordinator coordinator(directory, gameSettings);
    // Game ports are bound before the board's ports, and the first failure exits before the board
    // serves anything. The port printed is the one start() reports, which is the one clients must
    // use.
    for (const auto& [address, port] : gameListens) {
        const quint16 bound = coordinator.start(address, port, &error);
        if (bound == 0) {
            return fail(QStringLiteral("cannot listen for games on %1:%2: %3")
                            .arg(shown(address))
                            .arg(port)
                            .arg(error));
        }
        QTextStream(stdout) << "vorlund-board: games meet at " << shown(address) << ':' << bound << Qt::endl;
    }
    for (const auto& [address, port] : listens) {
        const quint16 bound = server.start(address, port, &error);
        if (bound == 0) {
            return fail(
                QStringLiteral("cannot listen on %1:%2: %3").arg(shown(address)).arg(port).arg(error));
        }
        QTextStream(stdout) << "vorlund-board: serving http://" << shown(address) << ':' << bound
                            << "/vorlund/chat/shoutbox.php from " << folder << Qt::endl;
    }
    // Everything from here on runs from Qt's event loop until the application quits.
    return app.exec();
}
