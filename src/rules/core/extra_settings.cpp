/*
 * Reads and writes the extra settings file as quoted name/value pairs. Reading sorts each pair
 * into a known field or keeps it in `others`. Writing puts the four numeric settings first, then
 * the board address when there is one, then the kept pairs in their read order. Updating rereads
 * the file, applies the change and rewrites it whole.
 */
#include "rules/core/extra_settings.h"

#include "platform/data_file.h"
#include "platform/text_file.h"

namespace {
const QString kScale = QStringLiteral("scale");
const QString kFullscreen = QStringLiteral("fullscreen");
const QString kMusicVolume = QStringLiteral("music volume");
const QString kEffectsVolume = QStringLiteral("effects volume");

// The value may have spaces around it; otherwise `out` keeps what it had, so a "150" for a volume
// (max 100) leaves the default 100.
void readNumber(const QString& value, int max, int& out) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (ok && number >= 0 && number <= max) {
        out = number;
    }
}

// A value the reader gives back as it was written: Latin-1 (the game's files), no quote, no line break.
bool writable(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xff || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            return false;
        }
    }
    return true;
}
} // namespace

ExtraSettings ReadExtraSettings(const QString& path) {
    ExtraSettings settings;
    if (!FileExists(path)) {
        return settings;
    }
    auto reader = TextFileReader::open(path);
    if (!reader) {
        // A file that exists but cannot be opened, or a line that cannot be read, throws away
        // everything read so far and gives the defaults.
        return {};
    }
    while (!reader->atEnd()) {
        QString name;
        QString value;
        if (!reader->readText(name) || !reader->readLineText(value)) {
            return {};
        }
        if (name == kBoardSettingName) {
            settings.boardAddress = value.trimmed();
        } else if (name == kScale) {
            readNumber(value, kMaxScale, settings.scale);
        } else if (name == kFullscreen) {
            // `on` starts at 0, so only "1" turns fullscreen on.
            int on = 0;
            readNumber(value, 1, on);
            settings.fullscreen = on == 1;
        } else if (name == kMusicVolume) {
            readNumber(value, kMaxVolume, settings.musicVolume);
        } else if (name == kEffectsVolume) {
            readNumber(value, kMaxVolume, settings.effectsVolume);
        } else {
            settings.others.emplace_back(name, value);
        }
    }
    return settings;
}

bool UpdateExtraSettings(const QString& path, const std::function<void(ExtraSettings&)>& change) {
    // A missing or damaged file means the change applies to the defaults, and the write replaces
    // that file.
    ExtraSettings settings = ReadExtraSettings(path);
    change(settings);
    return WriteExtraSettings(path, settings);
}

bool WriteExtraSettings(const QString& path, const ExtraSettings& settings) {
    std::vector<std::pair<QString, QString>> pairs{
        {kScale, QString::number(settings.scale)},
        {kFullscreen, QString::number(settings.fullscreen ? 1 : 0)},
        {kMusicVolume, QString::number(settings.musicVolume)},
        {kEffectsVolume, QString::number(settings.effectsVolume)},
    };
    // An empty address is not written, so it reads back as empty.
    if (!settings.boardAddress.isEmpty()) {
        pairs.emplace_back(kBoardSettingName, settings.boardAddress);
    }
    pairs.insert(pairs.end(), settings.others.begin(), settings.others.end());
    QByteArray bytes;
    for (const auto& [name, value] : pairs) {
        // A pair the reader could not give back is dropped alone; the other lines are still
        // written.
        if (!writable(name) || !writable(value)) {
            continue;
        }
        bytes += '"' + name.toLatin1() + "\",\"" + value.toLatin1() + "\"\r\n";
    }
    return WriteDataFile(path, bytes);
}
