// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian accessors for the packed device records.
#include <cstdint>
#include <cstring>

namespace le {

// Reads and writes integers and floats at byte offsets in a raw buffer, low byte first, whatever
// the host's byte order or the alignment of the offset. Signed and wider readers build on the
// unsigned ones, and putf32 on put32. No length is checked: the caller must make sure that the
// buffer holds the whole value from off onwards.
inline uint8_t u8(const uint8_t* p, int off) {
    return p[off];
}
inline int8_t s8(const uint8_t* p, int off) {
    return static_cast<int8_t>(p[off]);
}
inline uint16_t u16(const uint8_t* p, int off) {
    return uint16_t(p[off] | (p[off + 1] << 8));
}
inline int16_t s16(const uint8_t* p, int off) {
    return static_cast<int16_t>(u16(p, off));
}
inline uint32_t u32(const uint8_t* p, int off) {
    // Each byte is widened before its shift; as a plain int, 0x80 shifted by 24 would reach the
    // sign bit.
    return uint32_t(p[off]) | uint32_t(p[off + 1]) << 8 | uint32_t(p[off + 2]) << 16 |
           uint32_t(p[off + 3]) << 24;
}
inline int32_t s32(const uint8_t* p, int off) {
    return static_cast<int32_t>(u32(p, off));
}
inline int64_t s64(const uint8_t* p, int off) {
    return static_cast<int64_t>(uint64_t(u32(p, off)) | uint64_t(u32(p, off + 4)) << 32);
}
inline float f32(const uint8_t* p, int off) {
    uint32_t bits = u32(p, off);
    float f;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void put16(uint8_t* p, int off, uint16_t v) {
    p[off] = uint8_t(v);
    p[off + 1] = uint8_t(v >> 8);
}
inline void put32(uint8_t* p, int off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[off + i] = uint8_t(v >> (8 * i));
}
inline void put64(uint8_t* p, int off, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[off + i] = uint8_t(v >> (8 * i));
}
inline void putf32(uint8_t* p, int off, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    put32(p, off, bits);
}

} // namespace le
