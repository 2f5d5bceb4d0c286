#pragma once

#include "board_server/shout_store.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What the board serves. Every name and message is escaped here; nothing a poster wrote becomes markup.
inline constexpr int kShoutsOnPage = 50;
inline const QString kBoardPath = QStringLiteral("/vorlund/chat/shoutbox.php");
inline const QString kShoutsJsonPath = QStringLiteral("/vorlund/chat/shouts.json");
// The public open games, beside the board.
inline const QString kGamesJsonPath = QStringLiteral("/vorlund/games.json");
inline const QString kBoardScriptPath = QStringLiteral("/vorlund/chat/board.js");
// An open page's WebSocket: new shouts (and removals) are pushed to it as shouts.json would give them.
inline const QString kBoardLivePath = QStringLiteral("/vorlund/chat/live");
inline const QString kBoardStylePath = QStringLiteral("/vorlund/chat/board.css");

// One shout's list item.
QByteArray ShoutItemHtml(const Shout& shout);
// The shout list's markup (newest first), kept by the server between posts.
QByteArray ShoutListHtml(const QVector<Shout>& newestFirst);
// The whole page around a list; `name` and `message` refill the form, `error` says why a post failed.
QByteArray BoardPageHtml(const QByteArray& listHtml, qint64 latestId, const QString& name,
                         const QString& message, const QString& error);
// {"shouts":[{"id":..,"name":..,"time":..,"text":..}, ...], "shown":[ids]}: the new shouts oldest first, and
// the ids of the shouts the page shows now (an open page drops any other it still shows).
QByteArray ShoutsJson(const QVector<Shout>& oldestFirst, const QVector<qint64>& shown = {});
// A short page for a path or method the board does not serve.
QByteArray PlainPageHtml(const QString& title, const QString& text);

QByteArray BoardScript();
QByteArray BoardStyle();
// "2026-12-13 14:02 UTC"
QString ShoutTime(qint64 seconds);
