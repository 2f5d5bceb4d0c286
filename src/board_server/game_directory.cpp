/*
 * Keeps the open games by invite code, makes codes and secrets from the system's random source,
 * and reads codes back as players type them. add either resumes an existing code when its secret
 * matches or issues a new code, within a cap on all games and a cap per address. hostLeft only
 * stamps leftAtMs, and alive compares that stamp with kGraceMs: find still answers during the
 * grace, publicJson leaves the game out, and only expire removes it.
 */
#include "board_server/game_directory.h"

#include "board_server/shout_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

QString NewInviteCode() {
    // 32 symbols: 5 bits each, drawn from the system's source (getrandom), never from a seeded one.
    QString code;
    for (int i = 0; i < kInviteLength; ++i) {
        code += QLatin1Char(kInviteAlphabet[QRandomGenerator::system()->bounded(32)]);
    }
    return code;
}

std::optional<QString> ReadInviteCode(QStringView typed) {
    QString code;
    for (QChar c : typed) {
        if (c == QLatin1Char('-') || c.isSpace()) {
            continue;
        }
        c = c.toUpper();
        if (c == QLatin1Char('O')) {
            c = QLatin1Char('0');
        } else if (c == QLatin1Char('I') || c == QLatin1Char('L')) {
            c = QLatin1Char('1');
        }
        // The zero check is needed because strchr finds the string's terminating nul, so a NUL
        // character would otherwise pass as a member of the alphabet.
        if (c.unicode() > 127 || !std::strchr(kInviteAlphabet, char(c.unicode())) || c.unicode() == 0) {
            return std::nullopt;
        }
        code += c;
        // Stops as soon as the code grows past kInviteLength, so overlong input is not read to its
        // end.
        if (code.size() > kInviteLength) {
            return std::nullopt;
        }
    }
    if (code.size() != kInviteLength) {
        return std::nullopt;
    }
    return code;
}

QString ShownInviteCode(const QString& code) {
    // The dash splits the code in halves for display; ReadInviteCode skips dashes, so the shown
    // form reads back to the stored one.
    return code.left(kInviteLength / 2) + QLatin1Char('-') + code.mid(kInviteLength / 2);
}

QByteArray SecretHex(int length) {
    QByteArray hex(length, '0');
    for (char& c : hex) {
        c = "0123456789abcdef"[QRandomGenerator::system()->bounded(16)];
    }
    return hex;
}

GameDirectory::GameDirectory(std::function<QString()> newCode) : newCode_(std::move(newCode)) {}

bool GameDirectory::alive(const OpenGame& game, qint64 nowMs) const {
    // A leftAtMs of -1 means the host is still connected. Otherwise, a host that left at 1000
    // keeps the game alive while now - 1000 < kGraceMs.
    return game.leftAtMs < 0 || nowMs - game.leftAtMs < kGraceMs;
}

QString GameDirectory::add(OpenGame game, const QString& resume, const QByteArray& secret) {
    const auto back = games_.find(resume);
    // A resume replaces the whole entry, keeps the old code and secret, clears leftAtMs and skips
    // both caps below. Any mismatch falls through to a fresh code.
    if (!resume.isEmpty() && back != games_.end() && !secret.isEmpty() && back->secret == secret) {
        game.code = resume;
        game.secret = secret;
        game.leftAtMs = -1;
        *back = game;
        return resume;
    }
    const QString key = LimiterKey(game.address);
    const auto mine = std::count_if(games_.cbegin(), games_.cend(),
                                    [&key](const OpenGame& g) { return LimiterKey(g.address) == key; });
    // An empty result means refused; the coordinator answers that with kFull.
    if (games_.size() >= kMaxGames || mine >= kGamesPerAddress) {
        return {};
    }
    // 2^40 codes against a few thousand games: a clash is rare, but a code is never handed out twice.
    QString code;
    // Draws until the code is not in use, at most 16 times.
    for (int tries = 0; tries < 16 && (code.isEmpty() || games_.contains(code)); ++tries) {
        code = newCode_();
    }
    if (games_.contains(code)) {
        return {}; // only a broken source repeats itself sixteen times
    }
    game.code = code;
    game.secret = SecretHex(16);
    game.leftAtMs = -1;
    games_.insert(code, game);
    return code;
}

void GameDirectory::hostLeft(const QString& code, qint64 nowMs) {
    const auto it = games_.find(code);
    if (it != games_.end()) {
        // The entry is not removed here, so find keeps answering through the grace until expire
        // drops it.
        it->leftAtMs = nowMs;
    }
}

void GameDirectory::setDirect(const QString& code, bool direct) {
    const auto it = games_.find(code);
    if (it != games_.end()) {
        it->direct = direct;
    }
}

const OpenGame* GameDirectory::game(const QString& code) const {
    const auto it = games_.constFind(code);
    return it != games_.cend() ? &*it : nullptr;
}

const OpenGame* GameDirectory::find(const QString& code, qint64 nowMs) const {
    const auto it = games_.constFind(code);
    // Unlike game(), this hides entries whose grace has run out but that have not yet been
    // expired.
    return it != games_.cend() && alive(*it, nowMs) ? &*it : nullptr;
}

void GameDirectory::expire(qint64 nowMs) {
    for (auto it = games_.begin(); it != games_.end();) {
        // erase returns the following iterator, so the loop advances only when it keeps the entry.
        it = alive(*it, nowMs) ? std::next(it) : games_.erase(it);
    }
}

QByteArray GameDirectory::publicJson(qint64 nowMs) const {
    QJsonArray list;
    for (const OpenGame& game : games_) {
        // A game whose host has gone is not offered, though its code still answers in the grace.
        if (!game.isPublic || game.leftAtMs >= 0 || !alive(game, nowMs)) {
            continue;
        }
        list.append(QJsonObject{{QStringLiteral("code"), ShownInviteCode(game.code)},
                                {QStringLiteral("name"), game.name},
                                {QStringLiteral("trainer"), game.trainer},
                                {QStringLiteral("type"), game.type},
                                {QStringLiteral("rank"), game.rank}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("games"), list}}).toJson(QJsonDocument::Compact);
}
