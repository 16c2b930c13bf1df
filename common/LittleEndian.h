// SPDX-License-Identifier: GPL-3.0-or-later
// Byte order of the record files: little-endian, written and read byte by
// byte so that the layout never depends on the compiler or the machine.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "doubles are stored as IEEE 754 bits");

inline void PutU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline void PutU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetU32(const uint8_t* p)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

inline void PutU64(uint8_t* p, uint64_t value)
{
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint64_t GetU64(const uint8_t* p)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(p[i]) << (8 * i);
    return value;
}

// Signed values are stored in two's complement, doubles as their IEEE 754 bits.
inline void PutI32(uint8_t* p, int32_t value) { PutU32(p, static_cast<uint32_t>(value)); }

inline int32_t GetI32(const uint8_t* p)
{
    uint32_t bits = GetU32(p);
    int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutF64(uint8_t* p, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU64(p, bits);
}

inline double GetF64(const uint8_t* p)
{
    uint64_t bits = GetU64(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
