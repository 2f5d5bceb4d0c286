/*
 * Translates between Qt key codes and the Windows virtual-key numbers the game stores: letters,
 * digits and F-keys by offset, other keys through one table searched in both directions, and
 * number-pad keys through keypadKey when the event carries the keypad modifier. KeyName turns a
 * number back into a Qt key and lets QKeySequence give its native name.
 */
#include "platform/keys.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>
#include <utility>

namespace {
// Keys outside the letter, digit and F-key ranges.
constexpr std::array<std::pair<int, int>, 37> kSpecialKeys{{
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},        {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},        {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},        {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},           {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},        {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},      {Qt::Key_Slash, 191},      {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},  {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
}};

// Number-pad keys have virtual keys of their own (96..111).
int keypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Example: number-pad 5 gives 96 + 5 = 101, while the main row's 5 gives 53.
        return 96 + (qtKey - Qt::Key_0);
    }
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
        return 110;
    case Qt::Key_Slash:
        return 111;
    case Qt::Key_Enter:
        return 13;
    // A key with no number-pad number of its own gets its ordinary number.
    default:
        return VirtualKeyFromQtKey(qtKey);
    }
}
} // namespace

int VirtualKeyFromQtKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return 65 + (qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return 48 + (qtKey - Qt::Key_0);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // Example: Key_F12 is 11 past Key_F1, giving 112 + 11 = 123.
        return 112 + (qtKey - Qt::Key_F1);
    }
    for (const auto& [qt, vk] : kSpecialKeys) {
        if (qt == qtKey) {
            return vk;
        }
    }
    return 0;
}

int VirtualKeyFromEvent(const QKeyEvent& event) {
    if (event.modifiers() & Qt::KeypadModifier) {
        return keypadKey(event.key());
    }
    return VirtualKeyFromQtKey(event.key());
}

int QtKeyFromVirtualKey(int vk) {
    if (vk >= 65 && vk <= 90) {
        return Qt::Key_A + (vk - 65);
    }
    if (vk >= 48 && vk <= 57) {
        return Qt::Key_0 + (vk - 48);
    }
    if (vk >= 112 && vk <= 135) {
        return Qt::Key_F1 + (vk - 112);
    }
    // The first pair with the number wins, so 9 gives Key_Tab rather than Key_Backtab, and 13
    // gives Key_Return rather than Key_Enter.
    for (const auto& [qt, code] : kSpecialKeys) {
        if (code == vk) {
            return qt;
        }
    }
    return 0;
}

QString KeyName(int vk) {
    const int qtKey = QtKeyFromVirtualKey(vk);
    return qtKey == 0 ? QString() : QKeySequence(qtKey).toString(QKeySequence::NativeText);
}
