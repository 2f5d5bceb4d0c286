#include "board_server/shout_store.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace {
QVector<Shout> readShouts(QSqlQuery& query) {
    QVector<Shout> shouts;
    while (query.next()) {
        shouts.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toLongLong()});
    }
    return shouts;
}
} // namespace

// Each store has its own named connection, so two stores (a test's server and its check) never share one.
ShoutStore::ShoutStore() : connection_(QStringLiteral("shouts-") + QUuid::createUuid().toString()) {}

ShoutStore::~ShoutStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool ShoutStore::open(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the data folder %1").arg(folder);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (!db.isValid()) {
        *error = QStringLiteral("Qt's SQLite driver is missing (Debian: libqt6sql6-sqlite)");
        return false;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("shouts.db"));
    db.setDatabaseName(file);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    // Nothing is written before the file is known to be whole and the board's own: a damaged database or
    // another program's is left exactly as it was.
    if (const QString problem = checkFile(db); !problem.isEmpty()) {
        *error = QStringLiteral("%1 %2; the board leaves it as it is. Move it aside to start an empty board, "
                                "or put back a copy that works.")
                     .arg(file, problem);
        return false;
    }
    // WAL: a post answered is in the log, and a killed server finds it there on the next start. NORMAL sync
    // is enough for that (the log survives a killed process; only a power cut can cost the last commits).
    // The log is folded into the database every 200 pages and cut back to 1 MB then, so a busy board's log
    // does not stay at its largest (checkpoint() empties it when the board is quiet).
    const char* setup[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "PRAGMA wal_autocheckpoint=200",
        "PRAGMA journal_size_limit=1048576",
        "CREATE TABLE IF NOT EXISTS shouts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
        "text TEXT NOT NULL, time INTEGER NOT NULL)",
    };
    for (const char* statement : setup) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(statement))) {
            *error = query.lastError().text();
            return false;
        }
    }
    QSqlQuery mode(db);
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode")) || !mode.next() ||
        mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("the database cannot be written in WAL mode");
        return false;
    }
    return true;
}

QString ShoutStore::checkFile(QSqlDatabase& db) {
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
        return QStringLiteral("cannot be read as a database (%1)").arg(check.lastError().text());
    }
    if (const QString verdict = check.value(0).toString(); verdict != QLatin1String("ok")) {
        return QStringLiteral("is damaged (SQLite's check says: %1)").arg(verdict.left(200));
    }
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite_%'"))) {
        return QStringLiteral("cannot be read as a database (%1)").arg(tables.lastError().text());
    }
    QStringList names;
    while (tables.next()) {
        names << tables.value(0).toString();
    }
    if (names.isEmpty()) {
        return {}; // new
    }
    if (names != QStringList{QStringLiteral("shouts")}) {
        return QStringLiteral("holds another program's tables (%1)").arg(names.join(QStringLiteral(", ")));
    }
    QSqlQuery columns(db);
    QStringList shape;
    if (columns.exec(QStringLiteral("PRAGMA table_info(shouts)"))) {
        while (columns.next()) {
            shape << columns.value(1).toString() + QLatin1Char(' ') + columns.value(2).toString().toUpper();
        }
    }
    const QStringList ours{QStringLiteral("id INTEGER"), QStringLiteral("name TEXT"),
                           QStringLiteral("text TEXT"), QStringLiteral("time INTEGER")};
    if (shape != ours) {
        return QStringLiteral("holds a shouts table of another shape (%1)")
            .arg(shape.join(QStringLiteral(", ")));
    }
    return {};
}

void ShoutStore::checkpoint() {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

qint64 ShoutStore::add(const QString& name, const QString& text, qint64 time, qint64 keep) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO shouts (name, text, time) VALUES (?, ?, ?)"));
    insert.addBindValue(name);
    insert.addBindValue(text);
    insert.addBindValue(time);
    if (!insert.exec()) {
        return 0;
    }
    const qint64 id = insert.lastInsertId().toLongLong();
    if (keep > 0 && id > keep) {
        // Ids are consecutive, so the oldest beyond `keep` are those up to id - keep.
        QSqlQuery trim(db);
        trim.prepare(QStringLiteral("DELETE FROM shouts WHERE id <= ?"));
        trim.addBindValue(id - keep);
        trim.exec();
    }
    return id;
}

QVector<Shout> ShoutStore::latest(int count) const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, name, text, time FROM shouts ORDER BY id DESC LIMIT ?"));
    query.addBindValue(count);
    if (!query.exec()) {
        return {};
    }
    return readShouts(query);
}

QVector<Shout> ShoutStore::after(qint64 after, int count) const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("SELECT id, name, text, time FROM shouts WHERE id > ? ORDER BY id DESC LIMIT ?"));
    query.addBindValue(after);
    query.addBindValue(count);
    if (!query.exec()) {
        return {};
    }
    QVector<Shout> shouts = readShouts(query);
    std::reverse(shouts.begin(), shouts.end());
    return shouts;
}

qint64 ShoutStore::count() const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM shouts")) || !query.next()) {
        return 0;
    }
    return query.value(0).toLongLong();
}
