/*
 * Builds the text lines the game sends to the community server's coordinator and reads the lines
 * it answers with. Every field a host offers passes through Word or ShownName, so each
 * space-separated field stays one word and only the name, sent last, may hold spaces. Replies are
 * split into a tagged CoordinatorLine. A GAMES reply carries JSON that ReadGameList filters with
 * the same helpers and TypedInviteCode, and GamesAddress picks where to connect.
 */
#include "rules/arcade_net/invite.h"

#include "rules/core/extra_settings.h"
#include "rules/tools/board_module.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <memory>
#include <utility>

namespace {
// The coordinator takes words of letters and digits, and a name of printable characters up to 20 long.
QByteArray Word(const QString& text) {
    // Keeps only ASCII letters and digits, at most 12, and drops the rest: "Dark Fire!" becomes
    // "DarkFire". An empty result gives "Random".
    QByteArray word;
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.isLetterOrNumber() && word.size() < 12) {
            word += char(c.unicode());
        }
    }
    return word.isEmpty() ? QByteArray("Random") : word;
}

QByteArray ShownName(const QString& text) {
    QString name;
    for (const QChar c : text) {
        if (c.isPrint() && c.category() != QChar::Other_Format && name.size() < 20) {
            name += c;
        }
    }
    // Trimmed after the 20-character cap, so leading spaces count toward it.
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("Trainer") : name).toUtf8();
}

std::optional<std::pair<QString, quint16>> HostAndPort(const QString& text) {
    // The last colon splits host from port, so "[::1]:8766" gives host "::1" and port 8766. A
    // colon at the start leaves no host and is refused.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        return std::nullopt;
    }
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    QString host = text.left(colon).trimmed();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    if (!ok || port == 0 || port > 65535 || host.isEmpty()) {
        return std::nullopt;
    }
    return std::make_pair(host, quint16(port));
}
} // namespace

CoordinatorAddress GamesAddress(const ExtraSettings& settings) {
    // The first well-formed "games" entry wins. A malformed one falls through to the next entry,
    // then to the environment variable, then to the board's host.
    for (const auto& [name, value] : settings.others) {
        if (name == kGamesSettingName) {
            if (const auto at = HostAndPort(value)) {
                return {at->first, at->second};
            }
        }
    }
    if (const auto at = HostAndPort(qEnvironmentVariable(kGamesAddressVariable))) {
        return {at->first, at->second};
    }
    const QString boardHost = QUrl(BoardAddress(settings)).host();
    return {boardHost.isEmpty() ? QStringLiteral("127.0.0.1") : boardHost, kGamesPort};
}

QString UnreachableMessage(const CoordinatorAddress& at) {
    return QStringLiteral("The community server at %1:%2 could not be reached.").arg(at.host).arg(at.port);
}

QByteArray HostLine(const GameOffer& offer) {
    // "-" stands for no earlier code, otherwise "code:secret". Example: port 5000, public, rank 7,
    // trainer "Ryu", type "Dark", no code, name "Nina's den" gives "HOST 5000 1 7 Ryu Dark -
    // Nina's den". A rank of 25 is sent as 20.
    const QByteArray resume = offer.code.isEmpty() ? QByteArray("-") : offer.code + ':' + offer.secret;
    return "HOST " + QByteArray::number(offer.port) + (offer.isPublic ? " 1 " : " 0 ") +
           QByteArray::number(std::clamp(offer.rank, 1, 20)) + ' ' + Word(offer.trainer) + ' ' +
           Word(offer.type) + ' ' + resume + ' ' + ShownName(offer.name) + '\n';
}

QByteArray FindLine(const QString& code) {
    return "FIND " + code.toLatin1() + '\n';
}

QByteArray JoinLine(const QByteArray& token) {
    return "JOIN " + token + '\n';
}

CoordinatorLine ReadCoordinatorLine(const QByteArray& line) {
    CoordinatorLine read;
    const QList<QByteArray> words = line.split(' ');
    // split always yields at least one part, so front() exists even for an empty line.
    const QByteArray& verb = words.front();
    if (verb == "CODE" && words.size() == 4 && (words[2] == "0" || words[2] == "1")) {
        read.kind = CoordinatorLine::Kind::Code;
        read.code = words[1];
        read.direct = words[2] == "1";
        read.secret = words[3];
    } else if (verb == "PAIR" && words.size() == 2 && !words[1].isEmpty()) {
        read.kind = CoordinatorLine::Kind::Pair;
        read.token = words[1];
    } else if (verb == "PING" && words.size() == 1) {
        read.kind = CoordinatorLine::Kind::Ping;
    } else if (verb == "DIRECT" && words.size() == 3) {
        bool ok = false;
        const uint port = words[2].toUInt(&ok);
        if (ok && port > 0 && port <= 65535 && !words[1].isEmpty()) {
            read.kind = CoordinatorLine::Kind::Direct;
            read.host = QString::fromLatin1(words[1]);
            read.port = quint16(port);
        }
    } else if (verb == "RELAY" && words.size() == 1) {
        read.kind = CoordinatorLine::Kind::Relay;
    } else if (verb == "GAMES" && words.size() >= 2) {
        read.kind = CoordinatorLine::Kind::Games;
        // mid(6) drops "GAMES " and keeps the JSON whole, spaces included.
        read.json = line.mid(6);
    } else if (verb == "ERROR") {
        read.kind = CoordinatorLine::Kind::Error;
        // Any number of words is accepted. The text after "ERROR " is cut to 120 characters.
        read.text = QString::fromUtf8(line.mid(6)).left(120);
    }
    return read;
}

std::vector<PublicGame> ReadGameList(const QByteArray& json) {
    std::vector<PublicGame> games;
    const QJsonArray list = QJsonDocument::fromJson(json).object().value(QStringLiteral("games")).toArray();
    for (const QJsonValue& entry : list) {
        const QJsonObject o = entry.toObject();
        PublicGame game;
        // Incoming fields pass through the same filters as outgoing ones. An entry whose code does
        // not normalise, or whose rank is outside 1 to 20, is skipped, and the list stops once
        // kMaxListedGames entries are kept.
        game.code = TypedInviteCode(o.value(QStringLiteral("code")).toString());
        game.name = QString::fromUtf8(ShownName(o.value(QStringLiteral("name")).toString()));
        game.trainer = QString::fromLatin1(Word(o.value(QStringLiteral("trainer")).toString()));
        game.type = QString::fromLatin1(Word(o.value(QStringLiteral("type")).toString()));
        game.rank = o.value(QStringLiteral("rank")).toInt();
        if (game.code.isEmpty() || game.rank < 1 || game.rank > 20) {
            continue;
        }
        games.push_back(game);
        if (int(games.size()) == kMaxListedGames) {
            break;
        }
    }
    return games;
}

QString DescribeGame(const PublicGame& game) {
    return QStringLiteral("%1 - %2, %3, rank %4 (%5)")
        .arg(game.name, game.trainer, game.type)
        .arg(game.rank)
        .arg(game.code);
}

QString TypedInviteCode(const QString& typed) {
    QString code;
    for (const QChar c : typed) {
        // Spaces and hyphens are ignored, and any other character that is not an ASCII letter or
        // digit invalidates the whole code. "abcd efgh" gives "ABCD-EFGH", while "abcd efgh1"
        // gives an empty string.
        if (c.isSpace() || c == QLatin1Char('-')) {
            continue;
        }
        if (c.unicode() >= 128 || !c.isLetterOrNumber()) {
            return {};
        }
        code += c.toUpper();
    }
    // The server reads look-alike letters as the digits they stand for.
    return code.size() == 8 ? code.left(4) + QLatin1Char('-') + code.mid(4) : QString();
}
