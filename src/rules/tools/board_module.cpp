/*
 * Resolves the board address step by step, each fallback used only when the one before is empty;
 * an environment value of only blanks counts as unset.
 */
#include "rules/tools/board_module.h"

#include <QByteArray>

QString BoardAddress(const ExtraSettings& settings) {
    if (!settings.boardAddress.isEmpty()) {
        return settings.boardAddress;
    }
    const QString configured = qEnvironmentVariable(kBoardAddressVariable).trimmed();
    return configured.isEmpty() ? kBoardAddress : configured;
}
