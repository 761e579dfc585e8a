// Converter — byte-order conversion of single numbers between the host's
// order and network (big-endian) order.  Floating-point values are converted
// through their bit patterns, not their numeric values.
#pragma once

#include <cstdint>

namespace lua {
class Env;
}

namespace KSFramework {

class Converter {
public:
    // On a little-endian host the byte-reversed value; on a big-endian host
    // the argument unchanged.
    static std::int32_t GetBigEndian(std::int32_t value);
    static std::uint16_t GetBigEndian(std::uint16_t value);
    static std::uint32_t GetBigEndian(std::uint32_t value);
    static std::int64_t GetBigEndian(std::int64_t value);
    static double GetBigEndian(double value);
    static float GetBigEndian(float value);

    // On a big-endian host the byte-reversed value; on a little-endian host
    // the argument unchanged.
    static std::int32_t GetLittleEndian(std::int32_t value);
    static std::uint32_t GetLittleEndian(std::uint32_t value);
    static std::uint16_t GetLittleEndian(std::uint16_t value);
    static double GetLittleEndian(double value);

    // Publishes the class as KSFramework.Converter.  Lua numbers carry no
    // width: an integer takes the int32 forms, a float the double forms.
    static void RegisterGlue(lua::Env& env);
};

}  // namespace KSFramework
