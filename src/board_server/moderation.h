#pragma once

#include <QHostAddress>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What the board's host decides: which addresses may not post and which words no shout may hold.

// An address or a network: "192.0.2.7" (that address), "2001:db8::1" (its /64, which one client usually
// holds whole), or an explicit prefix "192.0.2.0/24", "2001:db8::/48". Empty when the text is neither.
std::optional<QPair<QHostAddress, int>> ParseBlockedNetwork(const QString& text);
// The network as stored and shown: "192.0.2.0/24", "2001:db8:1:2::/64".
QString NetworkText(const QPair<QHostAddress, int>& network);
// The address a shout is stored with: an IPv4 address mapped into IPv6 as plain IPv4.
QString StoredAddress(const QHostAddress& address);

// One block as the host set it.
struct Block {
    QString network;  // NetworkText
    qint64 until = 0; // seconds since 1970; 0: until lifted
    QString reason;
    qint64 since = 0;
};

// The block that covers `address` at `now` among `blocks`, if any.
std::optional<Block> BlockFor(const QVector<Block>& blocks, const QHostAddress& address, qint64 now);

// "90s", "30m", "12h", "7d", "2w" (a plain number is seconds); empty when not understood.
std::optional<qint64> ParseDuration(const QString& text);

// Text as words are compared: decomposed, accents dropped, case folded.
QString FoldedForWords(const QString& text);
// The first of `listed` (as the host wrote it) that `text` holds as whole words, regardless of case and
// accents ("Crème" matches "creme" but not "cremes"); a listed entry of several words matches them in a row.
std::optional<QString> ListedWordIn(const QString& text, const QStringList& listed);

// A line of admin output: backslashes, control characters and invisible format characters written as
// escapes, so what a poster wrote can neither move the terminal nor hide.
QString EscapedForTerminal(const QString& text);
