#include "rules/core/extra_settings.h"

#include "platform/text_file.h"

ExtraSettings ReadExtraSettings(const QString& path) {
    ExtraSettings settings;
    if (!FileExists(path)) {
        return settings;
    }
    auto reader = TextFileReader::open(path);
    if (!reader) {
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
        }
    }
    return settings;
}
