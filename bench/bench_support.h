// What the benchmarks share: the process's memory and a headless run of the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <fstream>
#include <string>

// One memory figure of the whole process from /proc/self/status ("VmRSS:", "VmHWM:"), in MiB.
inline double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(field.size())) / 1024.0;
        }
    }
    return 0;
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
