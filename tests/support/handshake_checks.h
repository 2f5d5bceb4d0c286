#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "rules/core/game_state.h"

// Who the start handshake should have put in a side's opponent block.
struct ExpectedOpponent {
    byte_t trainerPic = 0;
    QString trainerName;
    byte_t type = 0;
    int rank = 0;
};

// The receiver's opponent block holds the sender's chicken (its four numbers as sent) and `who`.
inline void ExpectOpponentFrom(const GameState& receiver, const GameState& sender,
                               const ExpectedOpponent& who) {
    EXPECT_EQ(receiver.OppMaxHP, sender.ChickenMaxHP[0]);
    EXPECT_EQ(receiver.OppPower, sender.ChickenPower[0]);
    EXPECT_EQ(receiver.OppDefense, sender.ChickenDefense[0]);
    EXPECT_EQ(receiver.OppSpeed, sender.ChickenSpeed[0]);
    EXPECT_EQ(receiver.OppTrainerPic, who.trainerPic);
    EXPECT_EQ(receiver.OppTrainerName, who.trainerName);
    EXPECT_EQ(receiver.OppType, who.type);
    EXPECT_EQ(receiver.ChickenRank[1], who.rank);
}
