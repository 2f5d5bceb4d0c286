/*
 * Checks a posted shout form and limits how often an address may post. CheckShoutForm takes "name"
 * and "message" from a URL-encoded body and decodes each as strict UTF-8. It refuses control
 * characters, line breaks and invisible format characters, then trims and checks the length. The
 * first problem found becomes the reason, and an empty reason means the shout passed. LimiterKey
 * chooses the key a PostLimiter counts under, and PostLimiter keeps each key's post times within a
 * sliding one-minute window.
 */
#include "board_server/shout_rules.h"

#include "board_server/moderation.h"

#include <QStringDecoder>
#include <QUrlQuery>

#include <algorithm>
#include <iterator>

namespace {
constexpr qint64 kWindowMs = 60 * 1000;
constexpr int kForgetAbove = 4096;

// The first value of `key`, decoded; '+' is a space in a form.
std::optional<QByteArray> formValue(const QByteArray& body, const QByteArray& key) {
    // Only the first pair with the wanted name counts. For example, "name=a+b&message=x%21" gives
    // the name "a b" and the message "x!".
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        // Names are decoded too, so "na%6De" matches "name".
        if (QByteArray::fromPercentEncoding(QByteArray(name).replace('+', ' ')) == key) {
            return QByteArray::fromPercentEncoding(
                QByteArray(eq < 0 ? QByteArray() : pair.mid(eq + 1)).replace('+', ' '));
        }
    }
    return std::nullopt;
}

qsizetype characters(const QString& text) {
    // Counts code points, so a character outside the BMP counts as one character, not two UTF-16
    // units.
    return text.toUcs4().size();
}

// Checks one field; the empty string when it is fine.
QString checkField(const QByteArray& raw, const QString& label, int maxLength, QString& out) {
    // A leading byte-order mark is kept, to be refused like any other invisible character.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decode(raw);
    if (decode.hasError()) {
        return label + QStringLiteral(" is not valid UTF-8 text.");
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            return label + QStringLiteral(" may not hold control characters or line breaks.");
        }
        if (IsInvisibleFormat(c.unicode())) {
            return label + QStringLiteral(" may not hold invisible characters that change the direction or "
                                          "spacing of text.");
        }
    }
    // Trimming comes after the character checks, so only ordinary whitespace can be trimmed away.
    out = text.trimmed();
    if (out.isEmpty()) {
        return label + QStringLiteral(" is empty.");
    }
    if (characters(out) > maxLength) {
        return label + QStringLiteral(" is longer than %1 characters.").arg(maxLength);
    }
    return {};
}
} // namespace

CheckedShout CheckShoutForm(const QByteArray& formBody) {
    CheckedShout shout;
    const auto name = formValue(formBody, "name");
    const auto message = formValue(formBody, "message");
    if (!name || !message) {
        shout.reason = QStringLiteral("A shout needs a name and a message.");
        return shout;
    }
    // The message is checked only when the name passes, so the reason names the first field that
    // failed.
    shout.reason = checkField(*name, QStringLiteral("The name"), kMaxNameLength, shout.name);
    if (shout.reason.isEmpty()) {
        shout.reason = checkField(*message, QStringLiteral("The message"), kMaxMessageLength, shout.message);
    }
    return shout;
}

QString HtmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool IsInvisibleFormat(char32_t c) {
    // Covers bidirectional embeddings and overrides (U+202A–202E), isolates (U+2066–2069),
    // zero-width characters and direction marks (U+200B–200F), and the byte-order mark.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || (c >= 0x200B && c <= 0x200F) ||
           c == 0xFEFF;
}

QString LimiterKey(const QHostAddress& address) {
    const QHostAddress plain(StoredAddress(address));
    if (plain.protocol() != QAbstractSocket::IPv6Protocol) {
        return plain.toString();
    }
    // One household or host is given a whole /64: its addresses count as one.
    Q_IPV6ADDR bytes = plain.toIPv6Address();
    // Clearing bytes 8 to 15 keeps only the /64 prefix, so every address in that prefix shares one
    // key.
    std::fill(std::begin(bytes.c) + 8, std::end(bytes.c), 0);
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

bool PostLimiter::allow(const QString& address, qint64 nowMs) {
    if (perMinute_ <= 0) {
        return true;
    }
    // The sweep runs only once the map passes 4096 keys, so most posts cost one lookup.
    if (posts_.size() > kForgetAbove) {
        forgetQuiet(nowMs);
    }
    // operator[] creates an empty entry for a new key, and forgetQuiet later removes it.
    std::deque<qint64>& times = posts_[address];
    // With a limit of 5 and posts at 0, 10, 20, 30 and 40 s, a post at 59 s is refused. At 60 s
    // the first time drops out (60000 >= 60000), and the post is allowed.
    while (!times.empty() && nowMs - times.front() >= kWindowMs) {
        times.pop_front();
    }
    if (static_cast<int>(times.size()) >= perMinute_) {
        return false;
    }
    times.push_back(nowMs);
    return true;
}

void PostLimiter::forgetQuiet(qint64 nowMs) {
    for (auto it = posts_.begin(); it != posts_.end();) {
        // back() is the newest time, so a key is dropped once its newest post is a full window
        // old.
        if (it->empty() || nowMs - it->back() >= kWindowMs) {
            it = posts_.erase(it);
        } else {
            ++it;
        }
    }
}
