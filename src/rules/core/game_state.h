#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Widths follow the saved-file formats: byte = uint8_t, int16 and flag16 = int16_t (flag16 holds 0 or -1).
using byte_t = std::uint8_t;
using int16 = std::int16_t;
using flag16 = std::int16_t;

constexpr flag16 kTrue = -1;
constexpr flag16 kFalse = 0;
constexpr int kSlotCount = 3;
constexpr int kTauntCount = 30;
constexpr int kSaveSlotCount = 5;
constexpr int kMapWidth = 40;
constexpr int kMapHeight = 30;
// A story chicken trains up to rank 10; the arcade and the lobby offer rank 20 beyond it.
constexpr int kMaxStoryRank = 10;
constexpr int kMaxArcadeRank = 20;
constexpr int kMaxCash = 999;
// StoryStep once the tutorial is over, and the highest step there is.
constexpr byte_t kTutorialOver = 50;

// FightMode: which game the mode menu started.
namespace FightModeId {
constexpr byte_t Story = 0;
constexpr byte_t Arcade = 1;
constexpr byte_t Multiplayer = 2;
} // namespace FightModeId

// GameType of a fight.
namespace GameTypeId {
constexpr byte_t Deathmatch = 1;
constexpr byte_t Survival = 2;
constexpr byte_t Behavior = 3;
} // namespace GameTypeId

// NetRole: which lobby this copy of the game is in.
namespace NetRoleId {
constexpr byte_t None = 0;
constexpr byte_t Host = 1;
constexpr byte_t Client = 2;
} // namespace NetRoleId

// The whole shared state of one running game. Screens and rules receive it by reference, so a test can
// hold two games (a host and a client) side by side.
struct GameState {
    // Settings (config.ini).
    int16 KeyRight = 0;
    int16 KeyLeft = 0;
    int16 KeyUp = 0;
    int16 KeyDown = 0;
    int16 KeySelect = 0;
    int16 KeyTaunt = 0;
    byte_t BackgroundTile = 0;
    byte_t DrawWeather = 0;
    byte_t MidiEnabled = 0;
    byte_t AutoTaunt = 0;
    QString CustomName;

    // Run-time values.
    QString CommandLine;
    int16 SavedScreenWidth = 0;
    int16 SavedScreenHeight = 0;
    flag16 ResolutionSwitched = kFalse;
    byte_t MusicTrack = 0;
    byte_t FightMode = 0;
    flag16 SaveMode = kFalse;
    std::array<QString, kSaveSlotCount> SaveSlotNames;
    std::array<QString, kTauntCount> DefaultTaunts;
    std::array<QString, kTauntCount> TauntTexts;
    byte_t NewGameCarousel = 0; // roster position the new-game screen shows; kept for the whole run

    // Player.
    QString TrainerName;
    byte_t TrainerPic = 0;
    int16 Cash = 0;
    byte_t Snacks = 0;
    byte_t GameLevel = 0;
    byte_t StoryStep = 0;
    byte_t HeroX = 0;
    byte_t HeroY = 0;
    byte_t AreaId = 0;

    // Chicken slots; a slot is empty when its power is 0 and occupied slots form a prefix.
    std::array<byte_t, kSlotCount> ChickenPower{};
    std::array<byte_t, kSlotCount> ChickenDefense{};
    std::array<byte_t, kSlotCount> ChickenSpeed{};
    std::array<byte_t, kSlotCount> ChickenHP{};
    std::array<byte_t, kSlotCount> ChickenMaxHP{};
    std::array<QString, kSlotCount> ChickenName;
    std::array<byte_t, kSlotCount> ChickenAttack{};
    std::array<byte_t, kSlotCount> ChickenArmor{};
    std::array<int16, kSlotCount> ChickenExp{};
    std::array<byte_t, kSlotCount> ChickenType{};
    std::array<byte_t, kSlotCount> ChickenRank{};
    std::array<int16, kSlotCount> ChickenExpNext{};

    // Opponent block of the current fight.
    int16 OppHP = 0;
    byte_t OppMaxHP = 0;
    QString OppTrainerName;
    byte_t OppTrainerPic = 0;
    byte_t OppPower = 0;
    byte_t OppDefense = 0;
    byte_t OppSpeed = 0;
    byte_t OppSnacks = 0;
    byte_t OppAttack = 0;
    byte_t OppArmor = 0;
    byte_t OppType = 0;

    // Fight and lobby.
    byte_t ActiveChicken = 0;
    byte_t Stage = 0;
    int16 HeroHP = 0;
    byte_t GameType = 0;
    flag16 OppBlockActive = kFalse;
    flag16 AutoAttack = kFalse;
    byte_t NetRole = 0;
    byte_t UseDefaultTauntsOnly = 0;
    flag16 NetFightActive = kFalse;

    // Map and editor.
    std::array<byte_t, kMapWidth * kMapHeight> MapTiles{};
    byte_t HeroStep = 0;
    byte_t HeroFacing = 0;
    byte_t WildChickenX = 0;
    byte_t WildChickenY = 0;
    byte_t WildChickenStep = 0;
    byte_t WildChickenFacing = 0;
    byte_t WildChickenViewX = 0;
    byte_t WildChickenViewY = 0;
    byte_t WildChickenType = 0;
    byte_t DialogMode = 0;
    flag16 QuitToTitle = kFalse;
    byte_t ChoosePurpose = 0;
    int16 EditorTile = 0;
    // The story scene frmEnd plays next (6 town champion, 7 Myst, 8 the ending), set by the rule that
    // leads there; 0 plays the scene of GameLevel.
    byte_t SceneLevel = 0;

    bool slotOccupied(int slot) const { return ChickenPower[slot] != 0; }
    bool hasChicken() const { return slotOccupied(0); }
    bool storyMode() const { return FightMode == FightModeId::Story; }
    // Cell (x, y), both 1-based, of the current map.
    byte_t& mapCell(int x, int y) { return MapTiles[(x - 1) + (y - 1) * kMapWidth]; }
    byte_t mapCell(int x, int y) const { return MapTiles[(x - 1) + (y - 1) * kMapWidth]; }
};

// The slot that fights: ActiveChicken, or slot 0 when ActiveChicken is out of range. Every rule that
// reads or pays the fighting chicken goes through this, so the fight and its outcome agree.
int FightingSlot(const GameState& s);

// Clears the player's chickens and progress for a new game; trainer, position and settings stay.
void ResetGame(GameState& s);
// Closes gaps left in the chicken slots after one chicken was removed.
void PackChickenSlots(GameState& s);
// Copies all twelve fields of slot `from` into slot `to`.
void CopyChickenSlot(GameState& s, int from, int to);
// Empties a slot: numbers 0, name "".
void ClearChickenSlot(GameState& s, int slot);
