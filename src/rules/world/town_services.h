#pragma once

#include <QString>
#include <array>

#include "rules/core/game_state.h"

class Dialogs;

// ChoosePurpose of the service screen.
namespace ServicePurpose {
constexpr byte_t Slaughter = 1;
constexpr byte_t AttackTraining = 2;
constexpr byte_t DefenseTraining = 3;
constexpr byte_t Healing = 4;
} // namespace ServicePurpose

constexpr int kSnackPrice = 5;
constexpr int kMaxStorySnacks = 3;
constexpr int kServiceOkOption = 3; // "( OK )" of the service screen
constexpr int kShopOkOption = 1;    // "( OK )" of the snack shop

// Healing by option 0..2: price = whole part of rank x factor, plus `plus`; HP + amount, never above max.
struct HealingService {
    const char* caption; // followed by the price
    int amount;
    double factor;
    int plus;
};
// "+ALL hp": up to the chicken's max HP, however high that has grown.
constexpr int kHealAll = 255;
inline constexpr std::array<HealingService, 3> kHealingServices{{
    {"Shower (+5 hp) - $", 5, 0.4, 1},
    {"Bath (+20 hp) - $", 20, 1.4, 0},
    {"Massage (+ALL hp) - $", kHealAll, 2.9, 0},
}};

// Training: the price is (level + priceStep) x priceFactor, where level is the rating before the upgrade.
struct TrainingService {
    const char* title;
    const char* question; // the yes/no box's title
    int priceFactor;
    int priceStep;
    int lastLevel; // the rating that shows " (NA)"
};
inline constexpr TrainingService kAttackTraining{"Attack Training", "Upgrade this chicken's Attack?", 15, 0,
                                                 10};
inline constexpr TrainingService kDefenseTraining{"Defense Training", "Upgrade this chicken's Defense?", 20,
                                                  1, 3};

constexpr double kSlaughterFactor = 2.5; // whole part of rank x 2.5, times type

// Screen titles by ChoosePurpose 1..4.
inline constexpr std::array<const char*, 4> kServiceTitles{"Slaughter House", "Attack Training",
                                                           "Defense Training", "Healing Center"};

inline const QString kSnackShopTitle = QStringLiteral("Snack Shop");
inline const QString kBuySnackCaption = QStringLiteral("Buy 1 Snack - $5");
inline const QString kOkCaption = QStringLiteral("( OK )");
inline const QString kNotAvailable = QStringLiteral("Not Available");
inline const QString kNoMoreSnacks = QStringLiteral("I cant carry any more snacks.");
inline const QString kNotEnoughForThat = QStringLiteral("I dont have enough for that...");
inline const QString kNotEnoughMoney = QStringLiteral("I dont have enough money...");
inline const QString kNeedsLevelUp = QStringLiteral("I need to level up this chicken a little more first.");
inline const QString kNoHealingNeeded = QStringLiteral("I do not need to heal this chicken");
inline const QString kUpgradeQuestion = QStringLiteral("Are you sure you want to upgrade this chicken?");
inline const QString kSlaughterTitle = QStringLiteral("Kill this chicken?");

// What one activation did; the screen plays `sound`, shows `message` in the map's dialogue box (spoken by
// the player's trainer) and closes when `closes` is set.
struct ServiceResult {
    bool closes = false;
    QString message;
    int sound = -1;
};

int HealingPrice(int option, int rank);
int AttackTrainingPrice(int attack);
int DefenseTrainingPrice(int armor);
int SlaughterPrice(int rank, int type);

// A chicken the services work on: the slot holds a chicken and a rank.
bool ServiceSlotUsable(const GameState& s, int slot);

// The service screen's title and its lines 0..2 for ChoosePurpose (healing: for chicken ActiveChicken).
QString ServiceTitle(const GameState& s);
QString ServiceOptionCaption(const GameState& s, int option);

// Snack shop option 0 or 1.
ServiceResult ActivateSnackShop(GameState& s, int option);
// Service screen option 0..3 for ChoosePurpose; `dialogs` asks the yes/no questions.
ServiceResult ActivateService(GameState& s, int option, Dialogs& dialogs);
