#include "rules/arcade_net/wire_codec.h"

#include <algorithm>

namespace {
// Below space, DEL, and the C1 range: nothing a name, chat line or taunt needs, and a line break would let
// a peer's chat forge a line of its own.
bool IsControl(uint ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}
} // namespace

QByteArray EncodeNumber(char code, int value) {
    QByteArray out;
    out += code;
    out += QByteArray::number(value);
    out += Wire::kTerminator;
    return out;
}

QByteArray EncodeText(char code, const QString& text) {
    QByteArray out;
    out += code;
    for (const QChar ch : text) {
        const uint u = ch.unicode();
        if (IsControl(u) || u == static_cast<uint>(Wire::kTerminator)) {
            continue;
        }
        // Characters outside the 8-bit set go out as "?", as the platform's conversion does.
        out += u <= 0xFF ? static_cast<char>(u) : '?';
    }
    out += Wire::kTerminator;
    return out;
}

std::optional<int> ParseNumber(const QByteArray& payload, int low, int high) {
    if (payload.isEmpty() || payload.size() > Wire::kMaxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : payload) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

QString CleanText(const QString& text, int maxLength) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), maxLength));
    for (const QChar ch : text) {
        if (out.size() >= maxLength) {
            break;
        }
        if (!IsControl(ch.unicode())) {
            out += ch;
        }
    }
    return out;
}

QString PeerText(const QByteArray& payload, int maxLength) {
    return CleanText(QString::fromLatin1(payload), maxLength);
}

WireDecoder::Result WireDecoder::feed(const QByteArray& arrival) {
    Result result;
    if (broken_) {
        result.overflow = true;
        return result;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i < arrival.size(); ++i) {
        if (arrival[i] != Wire::kTerminator) {
            continue;
        }
        QByteArray line = pending_ + arrival.mid(start, i - start);
        pending_.clear();
        start = i + 1;
        if (line.size() > Wire::kMaxLineLength) {
            broken_ = true;
            result.overflow = true;
            return result;
        }
        // An empty line carries no code; the game never sends one, so it is skipped (and counted).
        if (line.isEmpty()) {
            ++result.empty;
        } else {
            result.messages.push_back({line[0], line.mid(1)});
        }
    }
    pending_ += arrival.mid(start);
    if (pending_.size() > Wire::kMaxLineLength) {
        pending_.clear();
        broken_ = true;
        result.overflow = true;
    }
    return result;
}

void WireDecoder::clear() {
    pending_.clear();
    broken_ = false;
}
