/*
 * Runs the display watchdog when asked for, otherwise the program's Main.
 */
#include "app/startup.h"
#include "platform/display.h"

int main(int argc, char** argv) {
    if (const auto watchdog = RunDisplayWatchdogIfAsked()) {
        return *watchdog;
    }
    return Main(argc, argv);
}
