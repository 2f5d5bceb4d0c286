#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Invite codes: eight characters of Crockford's base 32 (no I, L, O or U, so nothing reads as another
// character), 40 bits drawn from the system's secure source. Shown as "ABCD-EFGH".
inline constexpr char kInviteAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr int kInviteLength = 8;

QString NewInviteCode();
// A code as a player typed it: case, dashes and spaces do not matter, and O, I and L read as 0, 1 and 1.
// Empty when it cannot be a code.
std::optional<QString> ReadInviteCode(QStringView typed);
QString ShownInviteCode(const QString& code);
// `length` hex digits from the system's secure source: a code's secret, a relay's pairing token.
QByteArray SecretHex(int length);

// One open game as its host registered it. Only `isPublic` games are listed, and only with what the host
// chose to publish: the name, the trainer, the chicken type and the rank.
struct OpenGame {
    QString code;
    QString name;
    QString trainer;
    QString type;
    int rank = 1;
    bool isPublic = false;
    QHostAddress address;
    quint16 port = 0;
    // The server reached the host's game port from outside: clients connect straight to it.
    bool direct = false;
    // Given to the host alone with its code: showing it takes the code back after a reconnection.
    QByteArray secret;
    // While the host's connection to the server is open, -1; else when it closed (the grace runs).
    qint64 leftAtMs = -1;
};

// The open games by invite code. A game lives as long as its host's connection to the server, and a
// short grace after it; its host takes its code back (after a lost connection, or to change what it
// publishes) by the code's secret.
class GameDirectory {
public:
    static constexpr qint64 kGraceMs = 30'000;
    static constexpr int kMaxGames = 4096;
    // Games one address (an IPv6 /64) may hold, those in their grace included, so one cannot fill it.
    static constexpr int kGamesPerAddress = 8;

    explicit GameDirectory(std::function<QString()> newCode = NewInviteCode);

    // Registers `game` and returns its code: the `resume` code when `secret` is that code's, else a new one
    // with a new secret (in the stored game). Empty when the directory, or the address's share of it, is
    // full.
    QString add(OpenGame game, const QString& resume = QString(), const QByteArray& secret = QByteArray());
    const OpenGame* game(const QString& code) const;
    void hostLeft(const QString& code, qint64 nowMs);
    void setDirect(const QString& code, bool direct);
    // The game behind `code`, or nullptr when there is none or its grace is over.
    const OpenGame* find(const QString& code, qint64 nowMs) const;
    // Forgets the games whose grace is over.
    void expire(qint64 nowMs);
    // The public games as a JSON array (newest first is not promised).
    QByteArray publicJson(qint64 nowMs) const;
    int size() const { return int(games_.size()); }

private:
    bool alive(const OpenGame& game, qint64 nowMs) const;
    std::function<QString()> newCode_;
    QHash<QString, OpenGame> games_;
};
