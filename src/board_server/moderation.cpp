#include "board_server/moderation.h"

#include "board_server/shout_rules.h"

#include <QRegularExpression>
#include <QVector>

#include <algorithm>

namespace {
// A plain IPv6 address stands for its /64, as the post limits count it.
constexpr int kIPv6ClientPrefix = 64;

// Splits at every run of characters that are neither letters nor numbers, so "don't-stop!" gives
// "don", "t" and "stop".
QStringList wordsOf(const QString& folded) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return folded.split(separators, Qt::SkipEmptyParts);
}
} // namespace

QString StoredAddress(const QHostAddress& address) {
    bool mapped = false;
    // `mapped` is set for both plain IPv4 and IPv4-mapped IPv6 addresses, and both come out as
    // dotted IPv4.
    const QHostAddress v4(address.toIPv4Address(&mapped));
    return mapped ? v4.toString() : address.toString();
}

std::optional<QPair<QHostAddress, int>> ParseBlockedNetwork(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.contains(QLatin1Char('/'))) {
        const QPair<QHostAddress, int> network = QHostAddress::parseSubnet(trimmed);
        // parseSubnet marks a failure with a negative prefix or a null address.
        if (network.first.isNull() || network.second < 0) {
            return std::nullopt;
        }
        return network;
    }
    QHostAddress address;
    if (!address.setAddress(trimmed)) {
        return std::nullopt;
    }
    address.setAddress(StoredAddress(address));
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        return QPair<QHostAddress, int>(address, 32);
    }
    // For example, "2001:db8:1:2::5" becomes the network "2001:db8:1:2::/64", with parseSubnet
    // clearing the host bits.
    return QHostAddress::parseSubnet(address.toString() + QStringLiteral("/%1").arg(kIPv6ClientPrefix));
}

QString NetworkText(const QPair<QHostAddress, int>& network) {
    return network.first.toString() + QLatin1Char('/') + QString::number(network.second);
}

std::optional<Block> BlockFor(const QVector<Block>& blocks, const QHostAddress& address, qint64 now) {
    const QHostAddress plain(StoredAddress(address));
    for (const Block& block : blocks) {
        // An `until` of 0 never lapses; any other block stops applying at exactly its `until`
        // second.
        if (block.until != 0 && block.until <= now) {
            continue;
        }
        // Blocks are kept as text and reparsed each time. One that no longer parses is skipped
        // rather than matched.
        const QPair<QHostAddress, int> network = QHostAddress::parseSubnet(block.network);
        if (!network.first.isNull() && plain.isInSubnet(network)) {
            return block;
        }
    }
    return std::nullopt;
}

std::optional<qint64> ParseDuration(const QString& text) {
    // At most nine digits, so the product below stays far inside qint64: 999999999 weeks is about
    // 6e14 seconds.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,9})\\s*([smhdw]?)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const qint64 count = match.captured(1).toLongLong();
    const QString unit = match.captured(2);
    const qint64 seconds = unit == QLatin1String("w")   ? 7 * 86400
                           : unit == QLatin1String("d") ? 86400
                           : unit == QLatin1String("h") ? 3600
                           : unit == QLatin1String("m") ? 60
                                                        : 1;
    // A count of zero is refused, so "0h" is not a duration.
    return count > 0 ? std::optional<qint64>(count * seconds) : std::nullopt;
}

QString FoldedForWords(const QString& text) {
    // Form KD splits accented letters into a base letter plus combining marks and turns
    // compatibility forms into plain letters. Dropping the marks then turns "Crème" into "Creme"
    // before case folding.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing) {
            out += c;
        }
    }
    return out.toCaseFolded();
}

std::optional<QString> ListedWordIn(const QString& text, const QStringList& listed) {
    const QStringList words = wordsOf(FoldedForWords(text));
    for (const QString& entry : listed) {
        const QStringList wanted = wordsOf(FoldedForWords(entry));
        if (wanted.isEmpty() || wanted.size() > words.size()) {
            continue;
        }
        // Slides the entry along the shout's words. Entries are tried in list order, so the first
        // listed entry found wins, even if another appears earlier in the text.
        for (qsizetype at = 0; at + wanted.size() <= words.size(); ++at) {
            if (std::equal(wanted.begin(), wanted.end(), words.begin() + at)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

QString EscapedForTerminal(const QString& text) {
    QString out;
    // Works on whole code points, so a character outside the BMP is tested and copied as one.
    for (const char32_t c : text.toUcs4()) {
        if (c == '\\') {
            out += QStringLiteral("\\\\");
        } else if (c == '\n') {
            out += QStringLiteral("\\n");
        } else if (c == '\t') {
            out += QStringLiteral("\\t");
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || IsInvisibleFormat(c) || c == 0x2028 ||
                   c == 0x2029) {
            out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}
