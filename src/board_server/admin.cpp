/*
 * Runs the board's administration commands against its shout store from a command line. RunAdmin
 * answers --help, takes the required --data folder and opens the existing store without creating
 * one, then hands the remaining words to Admin::run. Admin::run dispatches on the first word. Each
 * command pulls its own options out of Words, refuses leftover words through noMore(), calls the
 * store, prints a result and appends each change to admin.log. Every path ends in one of three
 * exit codes, and usage errors go to err with the full usage text.
 */
#include "board_server/admin.h"

#include "board_server/board_pages.h"
#include "board_server/moderation.h"
#include "board_server/shout_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <optional>

namespace {
// The exit codes: 0 when the command did its work, 1 when it was understood but changed nothing, 2
// for bad usage or a store that failed.
constexpr int kDone = 0;
constexpr int kNothing = 1;
constexpr int kRefused = 2;

// The words of a command line with its options taken out as they are asked for.
class Words {
public:
    explicit Words(QStringList words) : words_(std::move(words)) {}

    // The value after `--name`, removed from the words; empty when absent. `missing` is set when the option
    // is there without a value.
    std::optional<QString> option(const QString& name, bool& missing) {
        const qsizetype at = words_.indexOf(QStringLiteral("--") + name);
        if (at < 0) {
            return std::nullopt;
        }
        // The flag is the last word. It is dropped so noMore() does not report it again, and the
        // caller learns of it through missing. Any next word counts as the value, even one that
        // starts with "--".
        if (at + 1 >= words_.size()) {
            missing = true;
            words_.removeAt(at);
            return std::nullopt;
        }
        const QString value = words_.at(at + 1);
        words_.remove(at, 2);
        return value;
    }
    QString take() { return words_.isEmpty() ? QString() : words_.takeFirst(); }
    const QStringList& rest() const { return words_; }

private:
    QStringList words_;
};

QString utc(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

// An ISO date or time (UTC when it names no zone), or a duration back from now ("2h").
std::optional<qint64> parseSince(const QString& text, qint64 now) {
    // A duration is tried first and counts back from now. If ParseDuration gives 7200 for "2h" and
    // now is 100000, the start is 92800.
    if (const auto ago = ParseDuration(text)) {
        return now - *ago;
    }
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) {
        // When the text is no full date-time, it is tried as a plain date at midnight UTC.
        when = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC);
    }
    if (!when.isValid()) {
        return std::nullopt;
    }
    // A time written without a zone parses as local time. setTimeSpec keeps its clock reading and
    // relabels it UTC, so 2026-12-13T10:00 means 10:00 UTC on any server.
    if (when.timeSpec() == Qt::LocalTime) {
        when.setTimeSpec(Qt::UTC);
    }
    return when.toSecsSinceEpoch();
}

class Admin {
public:
    Admin(ShoutStore& store, QString folder, QTextStream& out, QTextStream& err, qint64 now)
        : store_(store), folder_(std::move(folder)), out_(out), err_(err), now_(now) {}

    // The first word picks the command, and the rest, options included, is left to that command.
    // An unknown or missing command prints the usage and returns kRefused.
    int run(Words& words) {
        const QString command = words.take();
        if (command == QLatin1String("list")) {
            return list(words);
        }
        if (command == QLatin1String("remove")) {
            return remove(words);
        }
        if (command == QLatin1String("block")) {
            return block(words);
        }
        if (command == QLatin1String("unblock")) {
            return unblock(words);
        }
        if (command == QLatin1String("blocks")) {
            return blocks(words);
        }
        if (command == QLatin1String("words")) {
            return wordList(words);
        }
        return usage(command.isEmpty()
                         ? QStringLiteral("no command given")
                         : QStringLiteral("no command \"%1\"").arg(EscapedForTerminal(command)));
    }

private:
    int usage(const QString& problem) {
        err_ << "vorlund-board admin: " << problem << "\n\n" << AdminUsage();
        return kRefused;
    }

    // Commands call this after taking the words they know, so stray words are refused instead of
    // ignored. When it returns false, the usage has already been printed.
    bool noMore(const Words& words) {
        if (!words.rest().isEmpty()) {
            usage(
                QStringLiteral("did not understand \"%1\"").arg(EscapedForTerminal(words.rest().join(' '))));
            return false;
        }
        return true;
    }

    // Appends one tab-separated line (UTC time, action, escaped detail) to admin.log in the data
    // folder. If the file cannot be opened, the entry is lost and the command still reports
    // success.
    void log(const QString& action, const QString& detail) {
        QFile file(QDir(folder_).filePath(QStringLiteral("admin.log")));
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            file.write((utc(now_) + QLatin1Char('\t') + action + QLatin1Char('\t') +
                        EscapedForTerminal(detail) + QLatin1Char('\n'))
                           .toUtf8());
        }
    }

    int list(Words& words) {
        bool missing = false;
        const auto last = words.option(QStringLiteral("last"), missing);
        const auto from = words.option(QStringLiteral("from"), missing);
        // Both options are taken before noMore() so they do not count as stray words. When
        // noMore() fails it has already printed the usage, hence the plain kRefused.
        if (missing || !noMore(words)) {
            return missing ? usage(QStringLiteral("an option lacks its value")) : kRefused;
        }
        bool ok = true;
        // Without --last the newest 20 are listed; "--last 0" or "--last x" is refused.
        const int count = last ? last->toInt(&ok) : 20;
        if (!ok || count < 1) {
            return usage(QStringLiteral("--last wants a whole number, 1 or more"));
        }
        std::optional<QPair<QHostAddress, int>> network;
        if (from && !(network = ParseBlockedNetwork(*from))) {
            return usage(QStringLiteral("--from wants an address or a network such as 192.0.2.0/24"));
        }
        for (const ShoutStore::Listed& row : store_.list(count, network)) {
            out_ << row.shout.id << '\t' << ShoutTime(row.shout.time) << '\t'
                 << (row.address.isEmpty() ? QStringLiteral("-") : row.address) << '\t'
                 << EscapedForTerminal(row.shout.name) << '\t' << EscapedForTerminal(row.shout.text) << '\n';
        }
        return kDone;
    }

    int remove(Words& words) {
        bool missing = false;
        const auto from = words.option(QStringLiteral("from"), missing);
        const auto since = words.option(QStringLiteral("since"), missing);
        if (missing) {
            return usage(QStringLiteral("an option lacks its value"));
        }
        if (from) {
            const auto network = ParseBlockedNetwork(*from);
            // Without --since the start is 0, the epoch, so every shout from that address or
            // network is removed.
            const auto start = since ? parseSince(*since, now_) : std::optional<qint64>(0);
            if (!network || !start) {
                return usage(QStringLiteral("remove --from wants an address or network, and --since a time "
                                            "(2026-12-13T10:00) or a duration back (2h)"));
            }
            if (!noMore(words)) {
                return kRefused;
            }
            const int removed = store_.removeFrom(*network, *start);
            log(QStringLiteral("remove"), QStringLiteral("from %1 since %2: %3 shouts")
                                              .arg(NetworkText(*network), utc(*start))
                                              .arg(removed));
            out_ << "removed " << removed << " shouts from " << NetworkText(*network) << '\n';
            // Zero removals gives kNothing, so a caller can tell an empty match from a removal.
            return removed > 0 ? kDone : kNothing;
        }
        QVector<qint64> ids;
        // Every remaining word must be a positive id. One bad word refuses the whole command
        // before anything is removed.
        for (const QString& word : words.rest()) {
            bool ok = false;
            const qint64 id = word.toLongLong(&ok);
            if (!ok || id < 1) {
                return usage(QStringLiteral("remove wants shout ids (from list), or --from ADDRESS"));
            }
            ids.push_back(id);
        }
        if (ids.isEmpty()) {
            return usage(QStringLiteral("remove wants shout ids (from list), or --from ADDRESS"));
        }
        // removed can be smaller than ids.size() when some ids match nothing, so both numbers are
        // printed and the count is logged.
        const int removed = store_.remove(ids);
        QStringList named;
        for (const qint64 id : ids) {
            named << QString::number(id);
        }
        log(QStringLiteral("remove"),
            QStringLiteral("ids %1: %2 shouts").arg(named.join(QStringLiteral(", "))).arg(removed));
        out_ << "removed " << removed << " of " << ids.size() << " shouts\n";
        return removed > 0 ? kDone : kNothing;
    }

    int block(Words& words) {
        bool missing = false;
        const auto duration = words.option(QStringLiteral("for"), missing);
        const auto reason = words.option(QStringLiteral("reason"), missing);
        const QString target = words.take();
        if (missing || target.isEmpty() || !noMore(words)) {
            return usage(QStringLiteral("block wants an address or network, then --for and --reason if any"));
        }
        const auto network = ParseBlockedNetwork(target);
        if (!network) {
            return usage(QStringLiteral("\"%1\" is no address or network").arg(EscapedForTerminal(target)));
        }
        std::optional<qint64> seconds;
        if (duration && !(seconds = ParseDuration(*duration))) {
            return usage(QStringLiteral("--for wants a duration such as 30m, 12h, 7d or 2w"));
        }
        // until is 0 without --for, which is shown and treated as "until lifted". Otherwise it is
        // now plus the duration: now 1000 with 1800 seconds gives 2800.
        Block block{NetworkText(*network), seconds ? now_ + *seconds : 0, reason.value_or(QString()), now_};
        // A block that could not be stored is reported on err and not logged, so admin.log holds
        // only stored blocks.
        if (!store_.block(block)) {
            err_ << "vorlund-board admin: the block could not be stored\n";
            return kRefused;
        }
        const QString until = block.until ? utc(block.until) : QStringLiteral("until lifted");
        log(QStringLiteral("block"), QStringLiteral("%1 %2 %3").arg(block.network, until, block.reason));
        out_ << "blocked " << block.network << " (" << until << ")\n";
        return kDone;
    }

    int unblock(Words& words) {
        const QString target = words.take();
        const auto network = ParseBlockedNetwork(target);
        if (!network || !noMore(words)) {
            return usage(QStringLiteral("unblock wants the address or network of a block"));
        }
        // The lookup uses the same NetworkText form of the parsed network that block() stored, so
        // the same address or prefix given to both commands maps to one key.
        const bool lifted = store_.unblock(NetworkText(*network));
        log(QStringLiteral("unblock"),
            NetworkText(*network) + (lifted ? QString() : QStringLiteral(" (none)")));
        out_ << (lifted ? "lifted the block on " : "there is no block on ") << NetworkText(*network) << '\n';
        return lifted ? kDone : kNothing;
    }

    int blocks(Words& words) {
        if (!noMore(words)) {
            return kRefused;
        }
        for (const Block& block : store_.blocks()) {
            // Expired blocks are still listed, marked "(over)". An until of 0 never expires.
            const bool over = block.until != 0 && block.until <= now_;
            out_ << block.network << '\t' << (block.until ? utc(block.until) : QStringLiteral("until lifted"))
                 << (over ? " (over)" : "") << '\t' << EscapedForTerminal(block.reason) << '\n';
        }
        return kDone;
    }

    int wordList(Words& words) {
        const QString verb = words.take();
        if (verb == QLatin1String("list") && noMore(words)) {
            for (const QString& word : store_.words()) {
                out_ << EscapedForTerminal(word) << '\n';
            }
            return kDone;
        }
        const bool add = verb == QLatin1String("add");
        if ((!add && verb != QLatin1String("remove")) || words.rest().isEmpty()) {
            return usage(QStringLiteral("words wants add WORD..., remove WORD... or list"));
        }
        int changed = 0;
        // Blank words are skipped. changed counts only the words the store reports as added or
        // removed, and zero changes gives kNothing.
        for (const QString& word : words.rest()) {
            const QString trimmed = word.trimmed();
            if (trimmed.isEmpty()) {
                continue;
            }
            changed += (add ? store_.addWord(trimmed) : store_.removeWord(trimmed)) ? 1 : 0;
        }
        // The log keeps the words as given, untrimmed, together with the number actually changed.
        log(add ? QStringLiteral("words add") : QStringLiteral("words remove"),
            words.rest().join(QStringLiteral(", ")) + QStringLiteral(": %1 changed").arg(changed));
        out_ << (add ? "added " : "removed ") << changed << " words\n";
        return changed > 0 ? kDone : kNothing;
    }

    ShoutStore& store_;
    QString folder_;
    QTextStream& out_;
    QTextStream& err_;
    qint64 now_;
};
} // namespace

QString AdminUsage() {
    return QStringLiteral(
        "usage: vorlund-board admin --data DIR COMMAND\n"
        "  list [--last N] [--from ADDRESS]       the newest shouts (20): id, time, address, name, message\n"
        "  remove ID...                           remove shouts by id\n"
        "  remove --from ADDRESS [--since TIME]   remove an address's shouts (TIME: 2026-12-13T10:00 or 2h)\n"
        "  block ADDRESS|PREFIX [--for DURATION] [--reason TEXT]\n"
        "                                         refuse posts from it (an IPv6 address blocks its /64)\n"
        "  unblock ADDRESS|PREFIX                 lift a block\n"
        "  blocks                                 the blocks\n"
        "  words add|remove WORD...               refuse posts holding a word (any case or accents)\n"
        "  words list                             the words\n"
        "Every change is written to DIR/admin.log.\n");
}

int RunAdmin(const QStringList& args, QTextStream& out, QTextStream& err, qint64 nowSeconds) {
    Words words(args);
    // --help or -h anywhere in the arguments wins over everything else, even before --data is
    // checked.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << AdminUsage();
        return kDone;
    }
    bool missing = false;
    const auto folder = words.option(QStringLiteral("data"), missing);
    // A bare --data at the end also lands here, since option() then returns nothing.
    if (!folder) {
        err << "vorlund-board admin: --data DIR names the board's data folder\n\n" << AdminUsage();
        return kRefused;
    }
    ShoutStore store;
    QString error;
    // Never a new database: a wrong folder is said, not made.
    if (!store.open(QDir(*folder).absolutePath(), &error, false)) {
        err << "vorlund-board admin: " << error << "; nothing was changed\n";
        return kRefused;
    }
    // The admin log goes into the same absolute folder the store was opened from.
    Admin admin(store, QDir(*folder).absolutePath(), out, err, nowSeconds);
    return admin.run(words);
}
