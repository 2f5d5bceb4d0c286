#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include "board_server/moderation.h"

// One shout as stored: the text is kept exactly as posted (already checked), never as markup.
struct Shout {
    qint64 id = 0;
    QString name;
    QString text;
    qint64 time = 0; // seconds since 1970, UTC
};

// The board's shouts in one SQLite file. Ids only grow, so a page that has seen id N asks for what came
// after.
class ShoutStore {
public:
    ShoutStore();
    ~ShoutStore();
    ShoutStore(const ShoutStore&) = delete;
    ShoutStore& operator=(const ShoutStore&) = delete;

    // Opens (or, with `create`, creates) "shouts.db" in `folder`; false with a reason when it cannot, and
    // then a damaged file or another program's database is left untouched.
    [[nodiscard]] bool open(const QString& folder, QString* error, bool create = true);
    // Stores one shout, with the address it came from (kept for moderation), and keeps only the newest
    // `keep` (0 keeps all); the new id, or 0 when the write failed. The shout is committed when this returns.
    qint64 add(const QString& name, const QString& text, qint64 time, qint64 keep,
               const QString& address = QString());
    // The newest `count` shouts, newest first.
    QVector<Shout> latest(int count) const;
    // Shouts with an id above `after`, oldest first, at most the newest `count` of them.
    QVector<Shout> after(qint64 after, int count) const;
    qint64 count() const;
    // Folds the write-ahead log into the database and empties it (when no reader holds it).
    void checkpoint();
    // Changes whenever another process (the admin commands) committed to the database.
    qint64 dataVersion() const;

    // Moderation. Each change is one transaction; false or 0 when nothing was written.
    struct Listed {
        Shout shout;
        QString address; // empty once cleared
    };
    // The newest `last` shouts, newest first, only those from `from` when given.
    QVector<Listed> list(int last, const std::optional<QPair<QHostAddress, int>>& from) const;
    // Removes shouts; how many were there.
    int remove(const QVector<qint64>& ids);
    // Removes the shouts from a network posted at or after `since`; how many.
    int removeFrom(const QPair<QHostAddress, int>& from, qint64 since);
    bool block(const Block& block);
    bool unblock(const QString& network);
    QVector<Block> blocks() const;
    bool addWord(const QString& word);
    bool removeWord(const QString& word);
    QStringList words() const;
    // Forgets the addresses of shouts older than `time`; how many were forgotten.
    int clearAddressesBefore(qint64 time);

private:
    // Why the opened file cannot be used, read only: damaged, or another program's; empty when it is the
    // board's own or new.
    static QString checkFile(QSqlDatabase& db);
    QSqlDatabase db() const;

    QString connection_;
};
