#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;
struct ExtraSettings;

// Two players anywhere, through the community server's game coordinator: what the game says to it and
// reads from it. The games' own wire bytes never change; these lines come before them on a connection.

// Where the coordinator listens: the "games" line of vorlund.ini ("host:port"), else the variable, else the
// board's host on kGamesPort.
inline constexpr quint16 kGamesPort = 8766;
inline constexpr const char* kGamesAddressVariable = "VORLUND_GAMES";
inline const QString kGamesSettingName = QStringLiteral("games");
struct CoordinatorAddress {
    QString host;
    quint16 port = kGamesPort;
};
CoordinatorAddress GamesAddress(const ExtraSettings& settings);
// What the player is told when nothing answers there.
QString UnreachableMessage(const CoordinatorAddress& at);

// What a host publishes of its game: its name (the trainer's own), trainer, chicken type and rank.
struct GameOffer {
    quint16 port = 0;
    bool isPublic = false;
    int rank = 10;
    QString trainer;
    QString type;
    QString name;
    // The code and its secret from an earlier registration, to keep the code.
    QByteArray code;
    QByteArray secret;
};
QByteArray HostLine(const GameOffer& offer);
QByteArray FindLine(const QString& code);
inline const QByteArray kListLine = "LIST\n";
QByteArray JoinLine(const QByteArray& token);

// One line from the coordinator.
struct CoordinatorLine {
    enum class Kind { Code, Pair, Ping, Direct, Relay, Games, Error, Unknown };
    Kind kind = Kind::Unknown;
    QByteArray code; // Code
    bool direct = false;
    QByteArray secret; // Code
    QByteArray token;  // Pair
    QString host;      // Direct
    quint16 port = 0;  // Direct
    QByteArray json;   // Games
    QString text;      // Error: said to the player as plain text
};
// `line` without its end of line. Anything out of shape is Unknown.
CoordinatorLine ReadCoordinatorLine(const QByteArray& line);

// One public game as the list shows it.
struct PublicGame {
    QString code; // as shown, "ABCD-EFGH"
    QString name;
    QString trainer;
    QString type;
    int rank = 0;
};
// The coordinator's list; entries out of shape are left out. At most kMaxListedGames.
inline constexpr int kMaxListedGames = 200;
std::vector<PublicGame> ReadGameList(const QByteArray& json);
// "Nina's den - Ryu, Dark, rank 7 (ABCD-EFGH)"
QString DescribeGame(const PublicGame& game);

// A code as typed, in the coordinator's form ("ABCD-EFGH" for "abcd efgh"); empty when it cannot be one.
QString TypedInviteCode(const QString& typed);
