/*
 * Builds everything the board serves: the page with its post form and shout list, the JSON that
 * open pages poll for or receive, a short page for other paths, and the fixed script and
 * stylesheet. Names, messages and errors pass through HtmlEscaped before they enter markup, while
 * the JSON carries them raw and the script sets them only as textContent. ShoutItemHtml makes one
 * list item, ShoutListHtml joins items, and BoardPageHtml wraps a list with the form and a
 * data-latest id. The script reads data-latest and each item's data-id, asks for shouts after that
 * id, and keeps the list in step with ShoutsJson's two arrays. Markup and JSON both format times
 * with ShoutTime, always in UTC, so every reader sees the same clock.
 */
#include "board_server/board_pages.h"

#include "board_server/shout_rules.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Minutes only, in UTC regardless of the host's zone; for example 0 gives "1970-01-01 00:00 UTC".
QString ShoutTime(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QStringLiteral(" UTC");
}

QByteArray ShoutItemHtml(const Shout& shout) {
    // The id goes into data-id, which the script compares against the JSON's "shown" ids to drop
    // items the host removed.
    return QStringLiteral("<li data-id=\"%4\"><span class=\"name\">%1</span> <span class=\"time\">%2</span>"
                          "<div class=\"text\">%3</div></li>\n")
        .arg(HtmlEscaped(shout.name), ShoutTime(shout.time), HtmlEscaped(shout.text))
        .arg(shout.id)
        .toUtf8();
}

QByteArray ShoutListHtml(const QVector<Shout>& newestFirst) {
    // The placeholder has no data-id, so the script's pruning of removed shouts leaves it alone,
    // and add() removes it when the first shout arrives.
    if (newestFirst.isEmpty()) {
        return QByteArrayLiteral("<li class=\"empty\">No shouts yet. Be the first!</li>\n");
    }
    QByteArray html;
    for (const Shout& shout : newestFirst) {
        html += ShoutItemHtml(shout);
    }
    return html;
}

// The form's action and the stylesheet and script links are relative, so they resolve beside
// shoutbox.php under /vorlund/chat/.
QByteArray BoardPageHtml(const QByteArray& listHtml, qint64 latestId, const QString& name,
                         const QString& message, const QString& error) {
    QByteArray page = QByteArrayLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        "<title>Vorlund Shout Box</title>\n"
        "<link rel=\"stylesheet\" href=\"board.css\">\n<script src=\"board.js\" defer></script>\n"
        "</head><body>\n<h1>Vorlund Shout Box</h1>\n"
        "<form method=\"post\" action=\"shoutbox.php\" autocomplete=\"off\">\n");
    // The maxlength values come from the same limits the post check uses, and the escaped name and
    // message refill the form after a refused post.
    page +=
        QStringLiteral("<input name=\"name\" maxlength=\"%1\" placeholder=\"Your name\" value=\"%2\" "
                       "required>\n<input name=\"message\" maxlength=\"%3\" placeholder=\"Say something to "
                       "the other trainers\" value=\"%4\" required>\n")
            .arg(kMaxNameLength)
            .arg(HtmlEscaped(name))
            .arg(kMaxMessageLength)
            .arg(HtmlEscaped(message))
            .toUtf8();
    page += QByteArrayLiteral("<button type=\"submit\">Shout!</button>\n</form>\n");
    // An empty error means a plain GET, and no error paragraph is shown.
    if (!error.isEmpty()) {
        page += "<p class=\"error\">Not posted: " + HtmlEscaped(error).toUtf8() + "</p>\n";
    }
    // data-latest is where the script starts asking: a page with newest id 42 polls
    // shouts.json?after=42.
    page += "<ol id=\"shouts\" data-latest=\"" + QByteArray::number(latestId) + "\">\n";
    page += listHtml;
    page += QByteArrayLiteral("</ol>\n</body></html>\n");
    return page;
}

// The script puts each shout above the others in turn, so oldest-first input leaves the newest on
// top and its own latest at the highest id. Any listed item whose id is missing from `shown` is
// removed, so an empty `shown` clears every listed shout.
QByteArray ShoutsJson(const QVector<Shout>& oldestFirst, const QVector<qint64>& shown) {
    QJsonArray shouts;
    for (const Shout& shout : oldestFirst) {
        shouts.append(QJsonObject{{QStringLiteral("id"), shout.id},
                                  {QStringLiteral("name"), shout.name},
                                  {QStringLiteral("time"), ShoutTime(shout.time)},
                                  {QStringLiteral("text"), shout.text}});
    }
    QJsonArray ids;
    for (const qint64 id : shown) {
        ids.append(id);
    }
    // Compact output keeps the frequent poll and push replies small.
    return QJsonDocument(QJsonObject{{QStringLiteral("shouts"), shouts}, {QStringLiteral("shown"), ids}})
        .toJson(QJsonDocument::Compact);
}

// The stylesheet and back link use absolute paths because this page answers arbitrary unknown
// paths, where a relative link would not resolve.
QByteArray PlainPageHtml(const QString& title, const QString& text) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
           HtmlEscaped(title).toUtf8() +
           "</title>\n<link rel=\"stylesheet\" href=\"/vorlund/chat/board.css\"></head><body>\n<h1>" +
           HtmlEscaped(title).toUtf8() + "</h1>\n<p>" + HtmlEscaped(text).toUtf8() +
           "</p>\n<p><a href=\"/vorlund/chat/shoutbox.php\">Back to the shout box</a></p>\n</body></html>\n";
}

// Polls for shouts newer than the newest shown and puts them on top; text goes in as text, never markup.
QByteArray BoardScript() {
    // keep = 50 matches kShoutsOnPage. A failed or non-OK poll applies no "shown" array, so
    // nothing is removed on an error, and the next poll is always scheduled. The live URL replaces
    // the last path segment with "live" and is rebuilt with the current latest on every reconnect,
    // so a reconnecting page asks only for shouts after the newest one it has.
    return QByteArrayLiteral(R"JS("use strict";
(function () {
  var list = document.getElementById("shouts");
  if (!list) { return; }
  var latest = Number(list.getAttribute("data-latest")) || 0;
  var keep = 50;
  function add(shout) {
    var empty = list.querySelector(".empty");
    if (empty) { list.removeChild(empty); }
    var item = document.createElement("li");
    item.setAttribute("data-id", String(shout.id));
    var name = document.createElement("span");
    name.className = "name";
    name.textContent = shout.name;
    var time = document.createElement("span");
    time.className = "time";
    time.textContent = shout.time;
    var text = document.createElement("div");
    text.className = "text";
    text.textContent = shout.text;
    item.appendChild(name);
    item.appendChild(document.createTextNode(" "));
    item.appendChild(time);
    item.appendChild(text);
    list.insertBefore(item, list.firstChild);
    while (list.children.length > keep) { list.removeChild(list.lastChild); }
  }
  function apply(data) {
    (data.shouts || []).forEach(function (shout) {
      if (shout.id > latest) { add(shout); latest = shout.id; }
    });
    if (Array.isArray(data.shown)) {
      // Shouts the board's host removed leave open pages too.
      var keepIds = {};
      data.shown.forEach(function (id) { keepIds[String(id)] = true; });
      Array.prototype.slice.call(list.querySelectorAll("li[data-id]")).forEach(function (item) {
        if (!keepIds[item.getAttribute("data-id")]) { list.removeChild(item); }
      });
    }
  }
  // The plain way: ask every 3 s.
  function poll() {
    fetch("shouts.json?after=" + latest, { cache: "no-store" })
      .then(function (reply) { return reply.ok ? reply.json() : { shouts: [] }; })
      .then(apply)
      .catch(function () {})
      .then(function () { setTimeout(poll, 3000); });
  }
  // The board tells an open page of new shouts itself; where that cannot be had, the page asks.
  function live() {
    var socket;
    try {
      socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host +
        location.pathname.replace(/[^\/]*$/, "") + "live?after=" + latest);
    } catch (e) { setTimeout(poll, 3000); return; }
    var opened = false;
    socket.onopen = function () { opened = true; };
    socket.onmessage = function (event) {
      try { apply(JSON.parse(event.data)); } catch (e) {}
    };
    // A live page that loses the board tries again; a page that never got through asks instead.
    socket.onclose = function () { setTimeout(opened ? live : poll, 3000); };
  }
  if (window.WebSocket) { live(); } else { setTimeout(poll, 3000); }
})();
)JS");
}

// Sized for the game's board window (721 x 489): the form on top, the shouts scrolling below.
QByteArray BoardStyle() {
    // The list takes the leftover height and is the only part that scrolls, while overflow-wrap:
    // anywhere keeps a long unbroken word from widening the window.
    return QByteArrayLiteral(R"CSS(html, body { margin: 0; height: 100%; }
body { box-sizing: border-box; display: flex; flex-direction: column; padding: 8px 12px;
  background: #000; color: #fff; font: 13px "MS Sans Serif", Arial, sans-serif; }
h1 { margin: 0 0 6px; font: bold 20px "Comic Sans MS", Arial, sans-serif; color: #ffd040; }
form { display: flex; gap: 6px; margin-bottom: 6px; }
input { background: #101820; color: #fff; border: 1px solid #607080; padding: 3px 5px; font: inherit; }
input[name=name] { width: 120px; }
input[name=message] { flex: 1; }
button { background: #800000; color: #fff; border: 1px solid #ff4040; font: bold 13px Arial, sans-serif;
  padding: 3px 12px; cursor: pointer; }
.error { margin: 0 0 6px; color: #ff4040; font-weight: bold; }
ol { flex: 1; overflow-y: auto; list-style: none; margin: 0; padding: 0; border-top: 1px solid #404850; }
li { padding: 4px 2px; border-bottom: 1px solid #202830; }
.name { color: #ffd040; font-weight: bold; }
.time { color: #8090a0; font-size: 11px; }
.text { margin-top: 2px; overflow-wrap: anywhere; }
.empty { color: #8090a0; }
a { color: #80c0ff; }
)CSS");
}
