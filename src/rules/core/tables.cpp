/*
 * Looks a trainer up by picture index: the roster first, then Myst, then the custom trainer.
 */
#include "rules/core/tables.h"

std::optional<TrainerInfo> TrainerByPic(int pic) {
    for (const TrainerInfo& t : kRoster) {
        if (t.pic == pic) {
            return t;
        }
    }
    if (pic == kMyst.pic) {
        return kMyst;
    }
    if (pic == kCustomTrainer.pic) {
        return kCustomTrainer;
    }
    return std::nullopt;
}
