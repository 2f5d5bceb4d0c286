// What the benchmarks share: the process's memory and a headless run of the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include "process_figures.h"

#include <QApplication>

#include <string>

// One memory figure of the whole process from /proc/self/status ("VmRSS:", "VmHWM:"), in MiB.
inline double StatusMb(const std::string& field) {
    return ProcessStatusMiB("self", field);
}

// Resident memory of the whole process, in MiB.
inline double ResidentMb() {
    return StatusMb("VmRSS:");
}

// Runs the registered benchmarks under a QApplication without a screen (unless one is asked for) and, with
// `silent`, without a sound device.
inline int RunBenchmarksHeadless(int argc, char** argv, bool silent) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (silent && qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
