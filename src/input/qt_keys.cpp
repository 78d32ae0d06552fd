/*
 * Converts a Qt key and its modifiers into the program's key number and shift bits. keyCodeFromQt
 * tries letters and digits first, then function keys, then the table of named keys, then the
 * Shift-digit symbols, and gives 0 when none fits. Both tables are built once, on first use.
 */
#include "input/qt_keys.h"

#include <QHash>

namespace tingxie {

namespace {

const QHash<int, int>& namedKeys()
{
    // The shifted and unshifted symbols of one key share a number: Key_Plus and Key_Equal both
    // give 187, so a binding matches whichever character the layout reports. Backtab (Shift+Tab)
    // gives Tab's 9.
    static const QHash<int, int> keys{
        {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
        {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},         {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},    {Qt::Key_End, 35},
        {Qt::Key_Home, 36},       {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},      {Qt::Key_Down, 40},        {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},     {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},
        {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},      {Qt::Key_Minus, 189},      {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190},    {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},  {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192},
        {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},       {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
    };
    return keys;
}

// Digits typed with Shift arrive as their symbols (US layout).
const QHash<int, int>& shiftedDigits()
{
    static const QHash<int, int> keys{
        {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
    };
    return keys;
}

int keyCodeFromQt(int qtKey)
{
    // Qt's codes for A–Z and 0–9 equal their upper-case character codes, so they pass through
    // unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    if (const auto named = namedKeys().constFind(qtKey); named != namedKeys().cend())
        return *named;
    // Any key on neither table gives 0.
    return shiftedDigits().value(qtKey, 0);
}

}  // namespace

WindowKey windowKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    // These bits are the same as kShiftBit, kCtrlBit and kAltBit.
    if (modifiers.testFlag(Qt::ShiftModifier))
        shift |= 1;
    if (modifiers.testFlag(Qt::ControlModifier))
        shift |= 2;
    if (modifiers.testFlag(Qt::AltModifier))
        shift |= 4;
    return {keyCodeFromQt(qtKey), shift};
}

}  // namespace tingxie
