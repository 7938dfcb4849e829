// SPDX-License-Identifier: MIT
// Code page 932's double-byte characters, as tools/gen-cp932-table lists them in
// cp932_table.cpp; the decoder and encoder of text_encoding.cpp read them.
#pragma once

#include <cstdint>

namespace purunimo::cp932 {

// Rows: the lead bytes 0x81-0x9F, 0xE0-0xEF and 0xFA-0xFC (the user-defined leads
// 0xF0-0xF9 map to U+E000 on by formula); columns: the trail bytes 0x40-0x7E, 0x80-0xFC.
// 0 where the code page assigns no character.
extern const char16_t kDoubleByte[50][188];

// Codes of characters that have a preferred code elsewhere in the table (NEC's and IBM's
// duplicates); a text converted back never takes these, as the platform's converter does.
extern const uint16_t kSecondSpellings[398];

}  // namespace purunimo::cp932
