#pragma once

#include <QString>

// Where a program's files are: its own folder (installed, perhaps read-only) and the user's, where all it
// writes goes and where a user's copy of one of its files replaces that file. Often the same folder; a
// single folder name converts to that.
struct Folders {
    Folders() = default;
    Folders(const QString& both) : program(WithSlash(both)), user(program) {} // NOLINT: one folder is both
    Folders(const QString& programFolder, const QString& userFolder)
        : program(WithSlash(programFolder)), user(WithSlash(userFolder)) {}

    // The user's copy of `relativeName` when there is one, else the program's.
    QString find(const QString& relativeName) const;
    // Where the program writes `relativeName`.
    QString write(const QString& relativeName) const { return user + relativeName; }

    // Each ends with one '/' (empty stays empty: relative to the working folder, as in tests of formats).
    QString program;
    QString user;

    static QString WithSlash(const QString& folder) {
        return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }
};

// The folder for a program's own files when it cannot keep them beside itself: $XDG_DATA_HOME when that is
// an absolute path, else ~/.local/share.
QString DataHome();

// Where the user's files go: `programFolder` itself when a new file can be made there (a build or a
// copied folder), else `dataHome`/`name`, created when missing. `error` is set, naming that folder, when it
// cannot be created or written.
struct UserFolderChoice {
    QString folder;
    QString error;
};
UserFolderChoice ChooseUserFolder(const QString& programFolder, const QString& dataHome, const QString& name);
