/*
 * Decides where the game's files are read and written: Folders::find prefers the user's copy of a
 * file, DataHome follows XDG_DATA_HOME, and ChooseUserFolder uses the program folder when a file
 * can be created there, else a folder under the data home.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString Folders::find(const QString& relativeName) const {
    // With both folders the same, the existence check is skipped; the program's path is the answer
    // either way.
    if (user != program) {
        const QString own = user + relativeName;
        if (QFileInfo::exists(own)) {
            return own;
        }
    }
    return program + relativeName;
}

QString DataHome() {
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored.
    if (QDir::isAbsolutePath(configured)) {
        return configured;
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

namespace {
bool takesNewFiles(const QString& folder) {
    // The probe file is removed when QTemporaryFile goes out of scope; only whether it could be
    // created matters.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe.XXXXXX")));
    return probe.open();
}
} // namespace

UserFolderChoice ChooseUserFolder(const QString& programFolder, const QString& dataHome,
                                  const QString& name) {
    if (takesNewFiles(programFolder)) {
        return {programFolder, QString()};
    }
    const QString folder = QDir(dataHome).filePath(name);
    if (!QDir().mkpath(folder) || !takesNewFiles(folder)) {
        return {folder, QStringLiteral("The game's folder (%1) is read-only, and the folder for your own "
                                       "files cannot be made or written:\n\n%2\n\nCheck that this folder "
                                       "can be created, or set XDG_DATA_HOME to a folder you can write to.")
                            .arg(QDir::toNativeSeparators(programFolder), QDir::toNativeSeparators(folder))};
    }
    return {folder, QString()};
}
