#pragma once

#include <QString>

// The game's own settings beyond "config.ini", whose layout stays as it is: one `"name","value"` pair a line
// in "vorlund.ini" beside it. Names the game does not know are skipped, so older and newer games can share
// the file; a damaged file counts as none.
inline const QString kExtraSettingsFile = QStringLiteral("vorlund.ini");
inline const QString kBoardSettingName = QStringLiteral("board");

struct ExtraSettings {
    // The community board's page; empty when the file names none.
    QString boardAddress;
};

// The settings in `path`; the defaults when it is missing or damaged.
ExtraSettings ReadExtraSettings(const QString& path);
