#pragma once
// The material properties the game drives and the renderer gives a look, by the names the
// game's materials carry.
namespace engine::ShaderProperty {

inline constexpr const char* kGlow = "Vector1_C8E97B12";      // glow of interactive objects: 0 off, pulsing up to 1 and more
inline constexpr const char* kHitFlash = "Boolean_CEB44F91";  // 1 while hit: the surface flashes white
inline constexpr const char* kDissolve = "Vector1_78B99D2";   // 0 whole .. 1 gone
inline constexpr const char* kHogGlow = "Vector1_CE0EF3E0";   // reddish glow of a hog about to charge

}  // namespace engine::ShaderProperty
