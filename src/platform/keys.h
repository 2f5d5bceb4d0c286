#pragma once

#include <QString>

class QKeyEvent;

// Key codes in the game and in config.ini are Windows virtual-key numbers; these map Qt's keys to them.
namespace Vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Q = 81;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F5 = 116;
constexpr int F8 = 119;
constexpr int F12 = 123;
} // namespace Vk

// What a key without a virtual-key number reads as; it matches no binding.
constexpr int kNoKey = 0;

// The virtual-key number of a key event, or kNoKey for a key without one.
int VirtualKeyFromEvent(const QKeyEvent& event);
// The virtual-key number of a Qt::Key, or 0.
int VirtualKeyFromQtKey(int qtKey);
// The Qt::Key for a virtual-key number (for tests and for showing key names), or 0.
int QtKeyFromVirtualKey(int vk);
// The key's name as the keyboard shows it ("Left", "Return", "Space", "Q"); empty for a number without one.
QString KeyName(int vk);
