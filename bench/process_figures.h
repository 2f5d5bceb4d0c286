// What the benchmarks read of a running process (this one or a server they started) from /proc.
#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// A memory figure of process `pid` ("self" for this one) from its status ("VmRSS:", "VmHWM:"), in MiB.
inline double ProcessStatusMiB(const std::string& pid, const std::string& field) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(field.size())) / 1024.0;
        }
    }
    return 0;
}

// The CPU time process `pid` has used so far, user and system, in seconds.
inline double ProcessCpuSeconds(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long ticks = 0;
    // Fields 14 and 15 of stat; the text after ")" starts at field 3.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stoll(field);
        }
    }
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}
