#include "rules/core/settings.h"

#include "platform/keys.h"
#include "platform/text_file.h"
#include "rules/core/game_context.h"

namespace {
const QString kConfigFile = QStringLiteral("config.ini");
constexpr int kLastBackgroundTile = 13;

// List input cuts an unquoted text at a comma, drops its outer blanks and takes a leading quote as an
// opening one; such a name goes out in quotes so it comes back whole. (It holds no quote of its own: the
// reader could not have given it one.)
QString customNameItem(const QString& name) {
    const bool plain = !name.contains(QLatin1Char(',')) && !name.startsWith(QLatin1Char('"')) &&
                       name.trimmed().size() == name.size();
    if (plain || name.contains(QLatin1Char('"'))) {
        return name;
    }
    return QLatin1Char('"') + name + QLatin1Char('"');
}

TextFileWriter settingsFile(const GameState& state) {
    TextFileWriter out;
    out.printText(QStringLiteral("[KEYS]"));
    for (int16 key :
         {state.KeyRight, state.KeyLeft, state.KeyUp, state.KeyDown, state.KeySelect, state.KeyTaunt}) {
        out.printNumber(key);
    }
    out.printText(QStringLiteral("[TILE]"));
    out.printNumber(state.BackgroundTile);
    out.printText(QStringLiteral("[DRAW WEATHER]"));
    out.printNumber(state.DrawWeather);
    out.printText(QStringLiteral("[MIDI ENABLED]"));
    out.printNumber(state.MidiEnabled);
    out.printText(QStringLiteral("[AUTO TAUNT]"));
    out.printNumber(state.AutoTaunt);
    out.printText(QStringLiteral("[CUSTOM]"));
    out.printText(customNameItem(state.CustomName));
    return out;
}

// A switch holds 0 or 1; anything else came from a damaged or hand-broken file.
bool readSwitch(TextFileReader& in, byte_t& out) {
    return in.readByte(out) && out <= 1;
}

// Every value of the file, taken by position; the header lines are read and dropped. A custom name that
// list input would cut (an unquoted comma, text after its closing quote, a quote left open) is refused
// rather than taken in part.
bool readSettings(TextFileReader& in, GameState& out) {
    QString header;
    if (!in.readText(header)) {
        return false;
    }
    for (int16* key :
         {&out.KeyRight, &out.KeyLeft, &out.KeyUp, &out.KeyDown, &out.KeySelect, &out.KeyTaunt}) {
        if (!in.readInt16(*key)) {
            return false;
        }
    }
    return in.readText(header) && in.readByte(out.BackgroundTile) &&
           out.BackgroundTile <= kLastBackgroundTile && in.readText(header) &&
           readSwitch(in, out.DrawWeather) && in.readText(header) && readSwitch(in, out.MidiEnabled) &&
           in.readText(header) && readSwitch(in, out.AutoTaunt) && in.readText(header) &&
           in.readLineText(out.CustomName);
}
} // namespace

void SetDefaultSettings(GameState& state) {
    state.KeyRight = static_cast<int16>(kDefaultKeys[0]);
    state.KeyLeft = static_cast<int16>(kDefaultKeys[1]);
    state.KeyUp = static_cast<int16>(kDefaultKeys[2]);
    state.KeyDown = static_cast<int16>(kDefaultKeys[3]);
    state.KeySelect = static_cast<int16>(kDefaultKeys[4]);
    state.KeyTaunt = static_cast<int16>(kDefaultKeys[5]);
    state.BackgroundTile = 0;
    state.DrawWeather = 1;
    state.MidiEnabled = 1;
    state.AutoTaunt = 1;
    state.CustomName = QStringLiteral("Kitty");
}

QByteArray SettingsFileBytes(const GameState& state) {
    return settingsFile(state).bytes();
}

bool LoadSettings(GameContext& ctx) {
    const QString path = PlayerFile(ctx, kConfigFile);
    if (!FileExists(path)) {
        GameState defaults;
        SetDefaultSettings(defaults);
        if (!settingsFile(defaults).saveTo(path)) {
            return false;
        }
    }
    std::optional<TextFileReader> in = TextFileReader::open(path);
    if (!in) {
        return false;
    }
    // Values land in a copy first, so a bad file leaves the running settings untouched.
    GameState loaded = ctx.state;
    if (!readSettings(*in, loaded)) {
        return false;
    }
    GameState& s = ctx.state;
    s.KeyRight = loaded.KeyRight;
    s.KeyLeft = loaded.KeyLeft;
    s.KeyUp = loaded.KeyUp;
    s.KeyDown = loaded.KeyDown;
    s.KeySelect = loaded.KeySelect;
    s.KeyTaunt = loaded.KeyTaunt;
    s.BackgroundTile = loaded.BackgroundTile;
    s.DrawWeather = loaded.DrawWeather;
    s.MidiEnabled = loaded.MidiEnabled;
    s.AutoTaunt = loaded.AutoTaunt;
    s.CustomName = loaded.CustomName;
    return true;
}

bool SaveSettings(const GameContext& ctx) {
    // The custom name is written back as it stands, so a name typed into the file survives a save.
    return settingsFile(ctx.state).saveTo(PlayerFile(ctx, kConfigFile));
}
