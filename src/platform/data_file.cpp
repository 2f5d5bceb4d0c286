#include "platform/data_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Between a temporary file's name and its six random characters: no player names a file like this.
constexpr char kLeftoverMarker[] = ".vorlund-";

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

void setError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own failure (a delayed write error shows up here).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

mode_t newFileMode() {
    // The usual mode of a new file; umask can only be read by setting it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

std::optional<QByteArray> ReadDataFile(const QString& path, qint64 maxSize, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so a pipe in the file's place cannot hold the game at open.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        setError(error, errno == ENOENT ? QStringLiteral("The file does not exist.") : systemError(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        setError(error, systemError(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, QStringLiteral("It is not a regular file."));
        return std::nullopt;
    }
    if (info.st_size > maxSize) {
        setError(error, QStringLiteral("The file is larger than any the game uses."));
        return std::nullopt;
    }
    // One byte past the limit is enough to know, should the file grow while it is read.
    const qint64 cap = maxSize + 1;
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(cap, info.st_size + 1)));
    qsizetype done = 0;
    while (true) {
        if (done == bytes.size()) {
            if (bytes.size() >= cap) {
                break;
            }
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(cap, 2 * bytes.size())));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            setError(error, systemError(errno));
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    bytes.truncate(done);
    if (bytes.size() > maxSize) {
        setError(error, QStringLiteral("The file is larger than any the game uses."));
        return std::nullopt;
    }
    return bytes;
}

bool WriteDataFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QByteArray target = QFile::encodeName(path);
    struct stat info {};
    mode_t mode = 0;
    if (::lstat(target.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            setError(error,
                     QStringLiteral("It is a link to another file; the game only writes files of its own."));
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            setError(error, QStringLiteral("Something other than a file stands in its place."));
            return false;
        }
        mode = info.st_mode & 0777;
    } else if (errno == ENOENT) {
        mode = newFileMode();
    } else {
        setError(error, systemError(errno));
        return false;
    }

    const QFileInfo where(path);
    QByteArray temporary = QFile::encodeName(where.absolutePath()) + "/." +
                           QFile::encodeName(where.fileName()) + kLeftoverMarker + "XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        setError(error, systemError(errno));
        return false;
    }
    const auto fail = [&](int code) {
        ::unlink(temporary.constData());
        setError(error, systemError(code));
        return false;
    };
    if (::fchmod(fd.get(), mode) != 0) {
        return fail(errno);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd.get(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        done += n;
    }
    if (::fdatasync(fd.get()) != 0) {
        return fail(errno);
    }
    if (fd.close() != 0) {
        return fail(errno);
    }
    // The rename replaces whatever stands at the path itself, so a link put there meanwhile is replaced,
    // not followed.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        return fail(errno);
    }
    // The new name reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return true;
}

void RemoveWriteLeftovers(const QString& folder) {
    const QDir dir(folder);
    static const QRegularExpression leftover(QStringLiteral("^\\..+\\.vorlund-[A-Za-z0-9]{6}$"));
    for (const QString& entry :
         dir.entryList({QStringLiteral(".*.vorlund-??????")}, QDir::Files | QDir::System | QDir::Hidden)) {
        if (!leftover.match(entry).hasMatch()) {
            continue;
        }
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(path.constData());
        }
    }
}
