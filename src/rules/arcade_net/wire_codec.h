#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The two-player protocol: one code character, its payload, then "^". Text travels as 8-bit characters.
namespace Wire {
constexpr char kTerminator = '^';

// Lobby.
constexpr char Approval = '0';
constexpr char GameType = '1';
constexpr char Rank = '2';
constexpr char Snacks = '3';
constexpr char Stage = '4';
constexpr char DefaultTaunts = '5';
constexpr char Type = '6';
constexpr char Trainer = '9';
constexpr char Chat = 'P';

// Start handshake, in chain order.
constexpr char MaxHP = 'B';
constexpr char Power = 'C';
constexpr char Defense = 'D';
constexpr char Speed = 'E';
constexpr char TrainerPic = 'F';
constexpr char TrainerName = 'G';
constexpr char ArenaStage = 'I';
constexpr char ChickenType = 'J';
constexpr char ChickenRank = 'K';

// Fight.
constexpr char SpeedBar = 'A';
constexpr char Behavior = 'Y';
constexpr char Hit = 'H';
constexpr char HP = 'O';
constexpr char Guard = 'Q';
constexpr char Ruin = 'R';
constexpr char Taunt = 'T';

// A line this long without "^" is not the game talking: the connection is dropped.
constexpr int kMaxLineLength = 4096;
// What the socket may hold unread.
constexpr qint64 kReadBufferSize = 64 * 1024;
// The longest texts the game sends; a peer's longer text is cut before it is shown.
constexpr int kMaxChatLength = 45;
constexpr int kMaxNameLength = 20;
constexpr int kMaxTauntLength = 120;
// Numbers are short; longer digit strings are refused before they could overflow.
constexpr int kMaxDigits = 9;
} // namespace Wire

// One message as it came off the wire, without its "^".
struct WireMessage {
    char code = 0;
    QByteArray payload;
    bool operator==(const WireMessage&) const = default;
};

// Builds one message with its terminator.
QByteArray EncodeNumber(char code, int value);
// Text goes out as 8-bit characters; a "^" or a control character in it is dropped so it cannot end or
// split the message.
QByteArray EncodeText(char code, const QString& text);

// The payload as a decimal number from `low` to `high`: digits only, no sign or spaces; nothing otherwise.
std::optional<int> ParseNumber(const QByteArray& payload, int low, int high);
// A peer's text as plain text: 8-bit characters, control characters dropped, at most `maxLength` long.
QString PeerText(const QByteArray& payload, int maxLength);
// The same cleaning for the game's own text before it is sent or shown.
QString CleanText(const QString& text, int maxLength);

// Cuts the byte stream into messages. A message split across arrivals is completed by the next one,
// several messages in one arrival all come out, and a line that grows past the bound is refused.
class WireDecoder {
public:
    struct Result {
        std::vector<WireMessage> messages;
        // Lines without a code: skipped, but they count against a peer's limits like any message.
        int empty = 0;
        // The peer sent a line longer than any message; the connection should be dropped.
        bool overflow = false;
    };

    Result feed(const QByteArray& arrival);
    // Bytes of an unfinished message waiting for the rest.
    qsizetype pending() const { return pending_.size(); }
    void clear();

private:
    QByteArray pending_;
    bool broken_ = false;
};
