/*
 * Sorts a byte into a key, named codes before the ranges that contain them, and sizes UTF-8
 * characters by lead byte.
 */
#include "platform/byte_keys.h"

namespace zavelo::platform {

Key KeyForByte(unsigned char byte) {
  switch (byte) {
    case '\r':
    case '\n': return {KeyCode::Enter};
    case 0x08:
    case 0x7F: return {KeyCode::Backspace};
    case '\t': return {KeyCode::Tab};
    case 0x1B: return {KeyCode::Esc};
    default: break;
  }
  if (byte < 0x20) return ControlKey(byte);
  if (byte < 0x7F) return CharKey(static_cast<char>(byte));
  return {KeyCode::NonAscii};
}

int Utf8Continuations(unsigned char lead) {
  // 0xC0 and 0xC1 could only begin overlong forms, so they give 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

}  // namespace zavelo::platform
