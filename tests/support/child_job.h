#pragma once

#include <QString>

#include <functional>
#include <map>

// Work a test hands to a child run of the test binary, for what is fixed when the application starts (a
// whole screen scale): the child runs the job named by VORLUND_CHILD_JOB instead of the tests and exits
// with its result.
inline std::map<QString, std::function<int()>>& ChildJobs() {
    static std::map<QString, std::function<int()>> jobs;
    return jobs;
}
