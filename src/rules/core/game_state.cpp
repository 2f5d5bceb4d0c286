/*
 * Resets and rearranges the chicken slots of a GameState and picks the slot that fights. ResetGame
 * and PackChickenSlots build on ClearChickenSlot and CopyChickenSlot, which move all per-slot
 * fields together so a slot never mixes two chickens.
 */
#include "rules/core/game_state.h"

void ResetGame(GameState& s) {
    for (int i = 0; i < kSlotCount; ++i) {
        // ChickenExpNext survives the reset: it is saved before ClearChickenSlot zeroes it and
        // written back after.
        const int16 keepExpNext = s.ChickenExpNext[i];
        ClearChickenSlot(s, i);
        s.ChickenExpNext[i] = keepExpNext;
    }
    s.Snacks = 0;
    s.Cash = 0;
    s.HeroHP = 0;
    s.GameLevel = 0;
    s.MusicTrack = 0;
    s.StoryStep = 0;
    s.OppHP = 0;
    s.OppBlockActive = kFalse;
}

void CopyChickenSlot(GameState& s, int from, int to) {
    s.ChickenPower[to] = s.ChickenPower[from];
    s.ChickenDefense[to] = s.ChickenDefense[from];
    s.ChickenSpeed[to] = s.ChickenSpeed[from];
    s.ChickenHP[to] = s.ChickenHP[from];
    s.ChickenMaxHP[to] = s.ChickenMaxHP[from];
    s.ChickenName[to] = s.ChickenName[from];
    s.ChickenAttack[to] = s.ChickenAttack[from];
    s.ChickenArmor[to] = s.ChickenArmor[from];
    s.ChickenExp[to] = s.ChickenExp[from];
    s.ChickenType[to] = s.ChickenType[from];
    s.ChickenRank[to] = s.ChickenRank[from];
    s.ChickenExpNext[to] = s.ChickenExpNext[from];
}

void ClearChickenSlot(GameState& s, int slot) {
    s.ChickenPower[slot] = 0;
    s.ChickenDefense[slot] = 0;
    s.ChickenSpeed[slot] = 0;
    s.ChickenHP[slot] = 0;
    s.ChickenMaxHP[slot] = 0;
    s.ChickenName[slot].clear();
    s.ChickenAttack[slot] = 0;
    s.ChickenArmor[slot] = 0;
    s.ChickenExp[slot] = 0;
    s.ChickenType[slot] = 0;
    s.ChickenRank[slot] = 0;
    s.ChickenExpNext[slot] = 0;
}

void PackChickenSlots(GameState& s) {
    bool anyOccupied = false;
    bool anyEmpty = false;
    for (int i = 0; i < kSlotCount; ++i) {
        (s.slotOccupied(i) ? anyOccupied : anyEmpty) = true;
    }
    // Nothing to pack when all slots are empty or all are full.
    if (!anyOccupied || !anyEmpty) {
        return;
    }
    // Each step shifts a gap down by one: with slot 0 empty and 1 and 2 full, slot 1 moves to 0,
    // then slot 2 moves into the now empty slot 1.
    if (!s.slotOccupied(0)) {
        CopyChickenSlot(s, 1, 0);
        ClearChickenSlot(s, 1);
    }
    if (!s.slotOccupied(1)) {
        CopyChickenSlot(s, 2, 1);
        ClearChickenSlot(s, 2);
    }
}

int FightingSlot(const GameState& s) {
    // ActiveChicken is unsigned, so only values of 3 or more fall back to slot 0.
    return s.ActiveChicken < kSlotCount ? s.ActiveChicken : 0;
}
