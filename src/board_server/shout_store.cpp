#include "board_server/shout_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace {
// Expects the query to select id, name, text and time in that column order, and keeps the rows in
// the order the query returns them; a query with no rows gives an empty vector.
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

// The inner scope drops this handle before removeDatabase(), which Qt requires for the connection
// to be removed without a warning that it is still in use.
ShoutStore::~ShoutStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) {
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection_);
}

// The false argument looks the connection up without opening it, so after a failed open() queries
// run on a closed handle and fail instead of reconnecting.
QSqlDatabase ShoutStore::db() const {
    return QSqlDatabase::database(connection_, false);
}

bool ShoutStore::open(const QString& folder, QString* error, bool create) {
    // Without `create`, a missing file is reported before any folder is made, so nothing is
    // created on disk.
    if (!create && !QFileInfo(QDir(folder).filePath(QStringLiteral("shouts.db"))).isFile()) {
        *error = QStringLiteral("there is no board database (shouts.db) in %1").arg(folder);
        return false;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the data folder %1").arg(folder);
        return false;
    }
    // The handle is invalid when Qt cannot load its SQLite driver plugin.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (!db.isValid()) {
        *error = QStringLiteral("Qt's SQLite driver is missing (Debian: libqt6sql6-sqlite)");
        return false;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("shouts.db"));
    db.setDatabaseName(file);
    // A brand-new file has no tables yet, which checkFile() accepts as new.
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
    // The server and the host's admin commands share the file: a writer waits for the other's
    // transaction instead of failing.
    const char* setup[] = {
        "PRAGMA busy_timeout=10000",
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "PRAGMA wal_autocheckpoint=200",
        "PRAGMA journal_size_limit=1048576",
        "CREATE TABLE IF NOT EXISTS shouts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
        "text TEXT NOT NULL, time INTEGER NOT NULL, address TEXT)",
        "CREATE TABLE IF NOT EXISTS blocks (network TEXT PRIMARY KEY, until INTEGER NOT NULL, reason TEXT "
        "NOT NULL, since INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS words (word TEXT PRIMARY KEY)",
    };
    // The statements run in order; the first failure stops open() with SQLite's message and leaves
    // the settings already applied in place.
    for (const char* statement : setup) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(statement))) {
            *error = query.lastError().text();
            return false;
        }
    }
    // A board from before addresses were kept gets the column (empty for its old shouts).
    QSqlQuery columns(db);
    bool hasAddress = false;
    // table_info gives one row per column, with the name in column 1; if this query fails,
    // hasAddress stays false and the ALTER below is attempted anyway.
    if (columns.exec(QStringLiteral("PRAGMA table_info(shouts)"))) {
        while (columns.next()) {
            hasAddress |= columns.value(1).toString() == QLatin1String("address");
        }
    }
    if (!hasAddress) {
        QSqlQuery alter(db);
        if (!alter.exec(QStringLiteral("ALTER TABLE shouts ADD COLUMN address TEXT"))) {
            *error = alter.lastError().text();
            return false;
        }
    }
    // Setting journal_mode does not fail when SQLite cannot switch; it keeps the old mode and
    // reports it. The mode is therefore read back, because the durability described above depends
    // on WAL.
    QSqlQuery mode(db);
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode")) || !mode.next() ||
        mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("the database cannot be written in WAL mode");
        return false;
    }
    return true;
}

// Checks in three steps, all read-only: SQLite's own quick_check, then which tables exist, then
// the columns of shouts.
QString ShoutStore::checkFile(QSqlDatabase& db) {
    QSqlQuery check(db);
    // A file that is not an SQLite database fails here, with the driver's error text.
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
        return QStringLiteral("cannot be read as a database (%1)").arg(check.lastError().text());
    }
    if (const QString verdict = check.value(0).toString(); verdict != QLatin1String("ok")) {
        // Only the first 200 characters of the verdict are kept, since a badly damaged file can
        // report many problems.
        return QStringLiteral("is damaged (SQLite's check says: %1)").arg(verdict.left(200));
    }
    QSqlQuery tables(db);
    // Tables SQLite creates for itself, such as the one AUTOINCREMENT uses, are left out so they
    // do not count as another program's.
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite_%'"))) {
        return QStringLiteral("cannot be read as a database (%1)").arg(tables.lastError().text());
    }
    QStringList names;
    while (tables.next()) {
        names << tables.value(0).toString();
    }
    // A file with none of its own tables passes, so open() can create the board's tables in it.
    if (names.isEmpty()) {
        return {}; // new
    }
    const QStringList boards{QStringLiteral("blocks"), QStringLiteral("shouts"), QStringLiteral("words")};
    // shouts must be present, and nothing outside blocks, shouts and words may be. For example,
    // {shouts, words} passes, {blocks} fails for lacking shouts, and {shouts, users} fails because
    // of users.
    if (!names.contains(QStringLiteral("shouts")) ||
        std::any_of(names.begin(), names.end(),
                    [&](const QString& name) { return !boards.contains(name); })) {
        return QStringLiteral("holds another program's tables (%1)").arg(names.join(QStringLiteral(", ")));
    }
    QSqlQuery columns(db);
    QStringList shape;
    if (columns.exec(QStringLiteral("PRAGMA table_info(shouts)"))) {
        while (columns.next()) {
            // Each column becomes "name TYPE" with the type upper-cased, for example "time
            // INTEGER", so the case the type was declared in does not matter.
            shape << columns.value(1).toString() + QLatin1Char(' ') + columns.value(2).toString().toUpper();
        }
    }
    // The first four columns are every version's; the address came later.
    const QStringList ours{QStringLiteral("id INTEGER"), QStringLiteral("name TEXT"),
                           QStringLiteral("text TEXT"), QStringLiteral("time INTEGER")};
    // The comparison counts column order as well as names and types.
    if (shape != ours && shape != ours + QStringList{QStringLiteral("address TEXT")}) {
        return QStringLiteral("holds a shouts table of another shape (%1)")
            .arg(shape.join(QStringLiteral(", ")));
    }
    return {};
}

// The result is ignored; a checkpoint that cannot finish leaves the log for a later one.
void ShoutStore::checkpoint() {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// No explicit transaction is used, so SQLite commits the insert on its own. The trim afterwards is
// a separate statement: if it fails, the insert stands and its id is still returned.
qint64 ShoutStore::add(const QString& name, const QString& text, qint64 time, qint64 keep,
                       const QString& address) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO shouts (name, text, time, address) VALUES (?, ?, ?, ?)"));
    insert.addBindValue(name);
    insert.addBindValue(text);
    insert.addBindValue(time);
    // An empty address is stored as NULL, which removeFrom() and clearAddressesBefore() skip
    // through their IS NOT NULL conditions.
    insert.addBindValue(address.isEmpty() ? QVariant() : QVariant(address));
    if (!insert.exec()) {
        return 0;
    }
    const qint64 id = insert.lastInsertId().toLongLong();
    // Example: with keep 100 and new id 250, ids up to 150 are deleted and 151-250 remain. The id
    // > keep test skips the delete while there are no more than `keep` ids.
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
    // Forward-only lets the driver hand rows over one by one instead of caching them for seeking
    // back.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, name, text, time FROM shouts ORDER BY id DESC LIMIT ?"));
    query.addBindValue(count);
    if (!query.exec()) {
        return {};
    }
    return readShouts(query);
}

// Selects the newest `count` ids above `after`, so after a long gap the most recent shouts are
// kept, then reverses them to oldest first. Example: after 10 with count 3, and ids 11-20 stored,
// gives 18, 19, 20.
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

// A failed query reads as zero shouts.
qint64 ShoutStore::count() const {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM shouts")) || !query.next()) {
        return 0;
    }
    return query.value(0).toLongLong();
}

// SQLite's data_version changes when another connection commits, not when this connection writes;
// a failed query gives 0.
qint64 ShoutStore::dataVersion() const {
    QSqlQuery query(db());
    return query.exec(QStringLiteral("PRAGMA data_version")) && query.next() ? query.value(0).toLongLong()
                                                                             : 0;
}

// Every row is read newest first and filtered here, because the subnet test needs QHostAddress on
// the stored text. Reading stops once `last` rows have matched. A shout whose address was cleared
// never matches a filter, but is listed when no filter is given.
QVector<ShoutStore::Listed> ShoutStore::list(int last,
                                             const std::optional<QPair<QHostAddress, int>>& from) const {
    QSqlQuery query(db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, name, text, time, address FROM shouts ORDER BY id DESC"))) {
        return {};
    }
    QVector<Listed> out;
    while (query.next() && out.size() < last) {
        const QString address = query.value(4).toString();
        if (from && (address.isEmpty() || !QHostAddress(address).isInSubnet(*from))) {
            continue;
        }
        out.push_back({{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toLongLong()},
                       address});
    }
    return out;
}

// All deletes share one transaction. Any failed delete rolls back the earlier ones and returns 0,
// and the count is returned only when the commit succeeds. Missing ids add nothing, so a duplicate
// id is counted once.
int ShoutStore::remove(const QVector<qint64>& ids) {
    QSqlDatabase base = db();
    if (!base.transaction()) {
        return 0;
    }
    int removed = 0;
    for (const qint64 id : ids) {
        QSqlQuery query(base);
        query.prepare(QStringLiteral("DELETE FROM shouts WHERE id = ?"));
        query.addBindValue(id);
        if (!query.exec()) {
            base.rollback();
            return 0;
        }
        removed += query.numRowsAffected();
    }
    return base.commit() ? removed : 0;
}

// Rows without an address are never selected, so shouts whose addresses were cleared cannot be
// removed by network.
int ShoutStore::removeFrom(const QPair<QHostAddress, int>& from, qint64 since) {
    QSqlQuery query(db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, address FROM shouts WHERE address IS NOT NULL AND time >= ?"));
    query.addBindValue(since);
    if (!query.exec()) {
        return 0;
    }
    QVector<qint64> ids;
    while (query.next()) {
        if (QHostAddress(query.value(1).toString()).isInSubnet(from)) {
            ids.push_back(query.value(0).toLongLong());
        }
    }
    // finish() releases the select before remove() opens its write transaction on the same
    // connection.
    query.finish();
    return ids.isEmpty() ? 0 : remove(ids);
}

// INSERT OR REPLACE is keyed on network, so blocking a network again replaces its end time, reason
// and start instead of adding a second row.
bool ShoutStore::block(const Block& block) {
    QSqlQuery query(db());
    query.prepare(
        QStringLiteral("INSERT OR REPLACE INTO blocks (network, until, reason, since) VALUES (?, ?, ?, ?)"));
    query.addBindValue(block.network);
    query.addBindValue(block.until);
    // A null text would be stored as NULL.
    query.addBindValue(block.reason.isNull() ? QStringLiteral("") : block.reason);
    query.addBindValue(block.since);
    return query.exec();
}

// True only when a row was deleted; unblocking a network that was not blocked gives false.
bool ShoutStore::unblock(const QString& network) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("DELETE FROM blocks WHERE network = ?"));
    query.addBindValue(network);
    return query.exec() && query.numRowsAffected() > 0;
}

// Oldest block first; a failed query gives an empty list.
QVector<Block> ShoutStore::blocks() const {
    QSqlQuery query(db());
    QVector<Block> out;
    if (query.exec(QStringLiteral("SELECT network, until, reason, since FROM blocks ORDER BY since"))) {
        while (query.next()) {
            out.push_back({query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toString(),
                           query.value(3).toLongLong()});
        }
    }
    return out;
}

// INSERT OR IGNORE turns a duplicate word into a no-op, which the affected-row count reports as
// false.
bool ShoutStore::addWord(const QString& word) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO words (word) VALUES (?)"));
    query.addBindValue(word);
    return query.exec() && query.numRowsAffected() > 0;
}

// False when the word was not stored.
bool ShoutStore::removeWord(const QString& word) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("DELETE FROM words WHERE word = ?"));
    query.addBindValue(word);
    return query.exec() && query.numRowsAffected() > 0;
}

// ORDER BY uses SQLite's default binary collation, so capital letters sort before lower-case ones.
QStringList ShoutStore::words() const {
    QSqlQuery query(db());
    QStringList out;
    if (query.exec(QStringLiteral("SELECT word FROM words ORDER BY word"))) {
        while (query.next()) {
            out << query.value(0).toString();
        }
    }
    return out;
}

// Only rows that still had an address are counted, so a second call with the same time returns 0.
int ShoutStore::clearAddressesBefore(qint64 time) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("UPDATE shouts SET address = NULL WHERE address IS NOT NULL AND time < ?"));
    query.addBindValue(time);
    return query.exec() ? query.numRowsAffected() : 0;
}
