#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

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

    // Opens (or creates) "shouts.db" in `folder`; false with a reason when it cannot, and then a damaged
    // file or another program's database is left untouched.
    [[nodiscard]] bool open(const QString& folder, QString* error);
    // Stores one shout and keeps only the newest `keep` (0 keeps all); the new id, or 0 when the write
    // failed. The shout is committed when this returns.
    qint64 add(const QString& name, const QString& text, qint64 time, qint64 keep);
    // The newest `count` shouts, newest first.
    QVector<Shout> latest(int count) const;
    // Shouts with an id above `after`, oldest first, at most the newest `count` of them.
    QVector<Shout> after(qint64 after, int count) const;
    qint64 count() const;
    // Folds the write-ahead log into the database and empties it (when no reader holds it).
    void checkpoint();

private:
    // Why the opened file cannot be used, read only: damaged, or another program's; empty when it is the
    // board's own or new.
    static QString checkFile(QSqlDatabase& db);

    QString connection_;
};
