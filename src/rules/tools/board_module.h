#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "rules/core/extra_settings.h"

// The community board's page when nothing else is set: a board server (vorlund-board) on this machine.
inline const QString kBoardAddress = QStringLiteral("http://127.0.0.1:8765/vorlund/chat/shoutbox.php");
inline constexpr const char* kBoardAddressVariable = "VORLUND_BOARD_URL";

inline const QString kBoardNote = QStringLiteral(
    "NOTE: You must be connected to the internet for this to work!  Please wait for it to load...");
// The same for a board on this machine, where the internet plays no part.
inline const QString kLocalBoardNote =
    QStringLiteral("NOTE: This board runs on this computer (vorlund-board).  Please wait for it to load...");

// The question before the board opens, as the town asks it.
inline const QString kBoardQuestion = QStringLiteral(
    "Do you want to visit the online community area?  You need an internet connection for it.");
inline const QString kLocalBoardQuestion =
    QStringLiteral("Do you want to visit the community area?  Its board runs on this computer.");

// Whether the board's address is on this machine (a loopback address or "localhost"): the texts then
// speak of this computer, not of the internet.
inline bool BoardIsLocal(const QString& address) {
    const QString host = QUrl(address).host().toLower();
    if (host == QLatin1String("localhost") || host == QLatin1String("::1")) {
        return true;
    }
    // 127.0.0.0/8, written out in four numbers (the network library stays off the program's start).
    const QStringList parts = host.split(QLatin1Char('.'));
    bool ok = parts.size() == 4;
    for (const QString& part : parts) {
        bool number = false;
        ok = ok && part.toUInt(&number) <= 255 && number;
    }
    return ok && parts.front() == QLatin1String("127");
}

// The module that holds the board's window (and alone links the web engine), beside the program.
inline const QString kBoardModuleName = QStringLiteral("vorlund_board.so");
inline constexpr const char* kBoardEntryPoint = "VorlundCreateBoard";

// The address the board opens: the one "vorlund.ini" names, else the variable when set and not blank, else
// kBoardAddress.
QString BoardAddress(const ExtraSettings& settings);

// The board window's own page for a board that cannot be reached: names the address it tried and how to
// set another. Plain markup, the address escaped. Inline: the board's module links none of the rules.
inline QString BoardUnreachablePage(const QString& address) {
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<title>Community board not reachable</title><style>"
               "body{margin:0;padding:24px 32px;background:#000;color:#fff;font:14px Arial,sans-serif}"
               "h1{color:#ffd040;font:bold 22px \"Comic Sans MS\",Arial,sans-serif;margin:0 0 16px}"
               "code{color:#ffd040;font:13px monospace;overflow-wrap:anywhere}p{line-height:1.5}"
               "</style></head><body><h1>The community board could not be reached</h1>"
               "<p>The game tried this address:<br><code>%1</code></p>"
               "<p>Nothing answered there. If your community runs a board, check that its server is up and "
               "that this machine can reach it.</p>"
               "<p>To use another board, write its address into the file <code>%2</code> beside "
               "<code>config.ini</code>, as the line<br><code>\"%3\",\"http://host:8765/vorlund/chat/"
               "shoutbox.php\"</code><br>or set the environment variable <code>%4</code>.</p>"
               "<p>To run a board yourself, start <code>vorlund-board</code> on the machine that should "
               "hold it.</p></body></html>")
        .arg(address.toHtmlEscaped(), kExtraSettingsFile, kBoardSettingName,
             QString::fromLatin1(kBoardAddressVariable));
}
