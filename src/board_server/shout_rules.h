#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>

#include <deque>
#include <optional>

inline constexpr int kMaxNameLength = 16;
inline constexpr int kMaxMessageLength = 200;

// A shout as the form posted it, trimmed; `reason` says why it cannot be stored, empty when it can.
struct CheckedShout {
    QString name;
    QString message;
    QString reason;
};

// Reads a form body ("name=...&message=...", UTF-8, URL-encoded) and checks both fields: 1-16 and 1-200
// characters after trimming, no control characters, no invisible direction or spacing characters, valid
// UTF-8.
CheckedShout CheckShoutForm(const QByteArray& formBody);

// Text made safe to place between tags or inside a quoted attribute.
QString HtmlEscaped(const QString& text);

// Characters that change how text around them is shown without being seen: direction overrides and
// isolates, zero-width spaces and joiners, direction marks, the byte-order mark. In a name they make one
// player look like another, or turn a message around.
bool IsInvisibleFormat(char32_t c);

// What the limits count a client by: an IPv4 address (also when mapped into IPv6), or an IPv6 address's
// /64 network, since one client commonly holds a whole /64.
QString LimiterKey(const QHostAddress& address);

// At most `perMinute` posts from one address in any 60 seconds (0: no limit). Forgets quiet addresses, so
// a flood of addresses cannot grow it without end.
class PostLimiter {
public:
    explicit PostLimiter(int perMinute) : perMinute_(perMinute) {}
    // True (and counted) when `address` may post at `nowMs`.
    bool allow(const QString& address, qint64 nowMs);
    int perMinute() const { return perMinute_; }

private:
    void forgetQuiet(qint64 nowMs);
    int perMinute_;
    QHash<QString, std::deque<qint64>> posts_;
};
