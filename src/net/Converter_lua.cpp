// Converter_lua — the byte-order functions' script names.
#include "net/Converter.h"

#include <cstdint>

#include "platform/lua/Class.h"

namespace KSFramework {

// Registers the overloads of each function under one script name, with a cast to pick each C++
// form. Their order is behaviour, because the first fitting form wins: int32 and double come first
// and the other widths after them. With U16 ahead of I32, the integer 1 would be swapped within
// two bytes on a little-endian host, giving 256 in place of 16777216.
void Converter::RegisterGlue(lua::Env& env) {
    using I32 = std::int32_t;
    using U16 = std::uint16_t;
    using U32 = std::uint32_t;
    using I64 = std::int64_t;
    // The first form that fits an argument is the one called.
    lua::Class<Converter>(env, "KSFramework.Converter")
        .staticMethod("GetBigEndian", static_cast<I32 (*)(I32)>(&Converter::GetBigEndian))
        .staticMethod("GetBigEndian", static_cast<double (*)(double)>(&Converter::GetBigEndian))
        .staticMethod("GetBigEndian", static_cast<U16 (*)(U16)>(&Converter::GetBigEndian))
        .staticMethod("GetBigEndian", static_cast<U32 (*)(U32)>(&Converter::GetBigEndian))
        .staticMethod("GetBigEndian", static_cast<I64 (*)(I64)>(&Converter::GetBigEndian))
        .staticMethod("GetBigEndian", static_cast<float (*)(float)>(&Converter::GetBigEndian))
        .staticMethod("GetLittleEndian", static_cast<I32 (*)(I32)>(&Converter::GetLittleEndian))
        .staticMethod("GetLittleEndian", static_cast<double (*)(double)>(&Converter::GetLittleEndian))
        .staticMethod("GetLittleEndian", static_cast<U32 (*)(U32)>(&Converter::GetLittleEndian))
        .staticMethod("GetLittleEndian", static_cast<U16 (*)(U16)>(&Converter::GetLittleEndian));
}

}  // namespace KSFramework
