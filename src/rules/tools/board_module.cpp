#include "rules/tools/board_module.h"

#include <QByteArray>

QString BoardAddress() {
    const QString configured = qEnvironmentVariable(kBoardAddressVariable).trimmed();
    return configured.isEmpty() ? kBoardAddress : configured;
}
