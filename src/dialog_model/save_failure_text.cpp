// SPDX-License-Identifier: MIT
// The could-not-save box's texts by cause and language.
#include "dialog_model/save_failure_text.h"

namespace purunimo {
namespace {

// Builds the message from a fixed first line and, where the cause has a sentence of its own, a
// second line. Cause returns a string literal, which nobody frees, or nullptr, which
// SaveFailureText tests before it appends.
const char* Cause(SaveFailure cause, bool japanese) {
  switch (cause) {
    case SaveFailure::kInUse:
      return japanese ? "ファイルがほかのプログラムで使用中です。"
                      : "The file is in use by another program.";
    case SaveFailure::kReadOnly:
      return japanese ? "ファイルまたはフォルダーが読み取り専用です。"
                      : "The file or its folder is read-only.";
    case SaveFailure::kTooLarge:
      return japanese ? "ファイルが大きすぎます (256 MB まで)。"
                      : "The file is too large (256 MB at most).";
    case SaveFailure::kNoRoom:
      return japanese ? "ディスクに空きがありません。" : "There is no room left on the disk.";
    case SaveFailure::kEncoding:
      return japanese ? "ファイルの文字コードでは保存できません。"
                      : "The file's text encoding cannot be written.";
    // Listed instead of covered by a default, so that a compiler can warn when a new enumerator
    // has no text. For kOther the message is the first line alone, still ended by its line break.
    case SaveFailure::kNone:
    case SaveFailure::kOther:
      break;
  }
  return nullptr;
}

}  // namespace

std::string SaveFailureText(SaveFailure cause, bool japanese) {
  std::string text =
      japanese ? "設定を保存できませんでした。\n" : "The settings could not be saved.\n";
  if (const char* why = Cause(cause, japanese)) text.append(why).append("\n");
  return text;
}

}  // namespace purunimo
