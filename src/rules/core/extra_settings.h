#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// The game's own settings beyond "config.ini", whose layout stays as it is: one `"name","value"` pair a line
// in "vorlund.ini" beside it. Names the game does not know are kept as they are, so older and newer games
// can share the file; a damaged file counts as none.
inline const QString kExtraSettingsFile = QStringLiteral("vorlund.ini");
inline const QString kBoardSettingName = QStringLiteral("board");

inline constexpr int kMaxScale = 3;
inline constexpr int kMaxVolume = 100;

struct ExtraSettings {
    // The community board's page; empty when the file names none.
    QString boardAddress;
    // The whole factor the screens are drawn at when the display is not switched: 0 the largest that fits.
    int scale = 0;
    bool fullscreen = false;
    int musicVolume = kMaxVolume; // 0..100
    int effectsVolume = kMaxVolume;
    // Pairs of names this game does not know, written back as they were read.
    std::vector<std::pair<QString, QString>> others;
};

// The settings in `path`; the defaults when it is missing or damaged. A known name with a value out of its
// range keeps that setting's default.
ExtraSettings ReadExtraSettings(const QString& path);
// Rewrites the file whole (the old one stays when the write fails).
[[nodiscard]] bool WriteExtraSettings(const QString& path, const ExtraSettings& settings);
// Changes some settings in the file: it is read again first, so lines edited meanwhile (by hand, or by
// another screen) are kept. False when the write failed.
[[nodiscard]] bool UpdateExtraSettings(const QString& path,
                                       const std::function<void(ExtraSettings&)>& change);
