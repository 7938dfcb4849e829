// SPDX-License-Identifier: MIT
// The section and the seven key names of the settings file, as the Shift-JIS bytes
// that the file holds and the profile service receives.
#pragma once

#include <string_view>

namespace purunimo::settings_keys {

inline constexpr std::string_view kSection = "Section";
inline constexpr std::string_view kColorTone = "\x90\x46\x92\xb2";  // 色調
inline constexpr std::string_view kGridSize =
    "\x83\x4f\x83\x8a\x83\x62\x83\x68\x83\x54\x83\x43\x83\x59";  // グリッドサイズ
inline constexpr std::string_view kWireframe =
    "\x83\x8f\x83\x43\x83\x84\x81\x5b\x83\x74\x83\x8c\x81\x5b\x83\x80\x95\x5c\x8e\xa6";  // ワイヤーフレーム表示
inline constexpr std::string_view kRenderSpeed =
    "\x83\x8c\x83\x93\x83\x5f\x83\x8a\x83\x93\x83\x4f\x91\xac\x93\x78";  // レンダリング速度
inline constexpr std::string_view kLumpSize1 =
    "\x82\xb1\x82\xd4\x82\xcc\x91\xe5\x82\xab\x82\xb3"
    "1";  // こぶの大きさ1
inline constexpr std::string_view kLumpSize2 =
    "\x82\xb1\x82\xd4\x82\xcc\x91\xe5\x82\xab\x82\xb3"
    "2";  // こぶの大きさ2
inline constexpr std::string_view kLumpSize3 =
    "\x82\xb1\x82\xd4\x82\xcc\x91\xe5\x82\xab\x82\xb3"
    "3";  // こぶの大きさ3

// The sizes' keys by lump index 0 to 2.
inline constexpr std::string_view kLumpSize[3] = {kLumpSize1, kLumpSize2, kLumpSize3};

}  // namespace purunimo::settings_keys
