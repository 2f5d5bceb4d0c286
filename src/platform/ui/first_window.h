#pragma once

#include <functional>

class QWidget;

// Calls `then` once, right after `window` has been painted for the first time (its first frame is out).
void AfterFirstPaint(QWidget& window, std::function<void()> then);

// With VORLUND_FIRST_WINDOW_EXIT set, prints "first-window <ns>" (the monotonic clock, as
// scripts/first_window reads it) and a line "mapped <path>" for each shared library in memory once `window`
// is first painted, then ends the program at once, after `beforeExit`. Start-up is measured this way
// against a bare window.
void ReportFirstWindowIfAsked(QWidget& window, std::function<void()> beforeExit = {});
