#include <gtest/gtest.h>

#include <QApplication>

#include "support/child_job.h"

int main(int argc, char** argv) {
    // Test discovery runs this binary without the test's environment, so default to headless here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    // No test reaches a community server it did not start: the games' coordinator defaults to a closed port.
    if (qEnvironmentVariableIsEmpty("VORLUND_GAMES")) {
        qputenv("VORLUND_GAMES", "127.0.0.1:1");
    }
    QApplication app(argc, argv);
    if (const QString job = qEnvironmentVariable("VORLUND_CHILD_JOB"); !job.isEmpty()) {
        const auto found = ChildJobs().find(job);
        return found == ChildJobs().end() ? 2 : found->second();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
