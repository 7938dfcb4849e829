// SPDX-License-Identifier: MIT
// The browser page's WebAssembly module: the saver's frames through the shared frame
// drawer into vertex arrays for WebGL, the settings' facts for the panel, and the settings
// file read and written by the core's own reader and the dialog's OK. JS calls in through
// these bindings; the page's files do the rest.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "common/whole_number.h"
#include "dialog_model/dialog_layout.h"
#include "dialog_model/dialog_model.h"
#include "options/option_table.h"
#include "session/saver_session.h"
#include "settings/setting_facts.h"
#include "settings/setting_words.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/text_encoding.h"
#include "web/web_frame.h"

namespace purunimo {
namespace {

using emscripten::val;

// The panel's seven settings in the settings file's order, named as the hack's options,
// with the record's field each one is: the one list the panel, the JS objects and the
// record are made from.
struct PanelSetting {
  const SettingWords* words;  // its name among them
  SettingRange range;
  int16_t defaultValue;
  double (*get)(const Settings&);
  void (*set)(Settings&, const val&);
};

constexpr SettingRange kWireframeRange{0, 1};  // what the dialog's mark writes

template <int16_t Settings::*Field>
constexpr PanelSetting Whole(const SettingWords& words, SettingRange range) {
  return {&words, range, kDefaultSettings.*Field,
          [](const Settings& s) { return double(s.*Field); },
          [](Settings& s, const val& v) { s.*Field = int16_t(v.as<int>()); }};
}

template <int Lump>
constexpr PanelSetting Size() {
  return {&kLumpSizeWords[Lump], kLumpSizeRange, int16_t(kDefaultSettings.LumpSize[Lump]),
          [](const Settings& s) { return double(s.LumpSize[Lump]); },
          [](Settings& s, const val& v) { s.LumpSize[Lump] = v.as<float>(); }};
}

constexpr PanelSetting kPanelSettings[] = {
    Whole<&Settings::ColorTone>(kToneWords, kColorToneRange),
    Whole<&Settings::GridSize>(kGridSizeWords, kGridSizeRange),
    Whole<&Settings::Wireframe>(kWireframeWords, kWireframeRange),
    Whole<&Settings::RenderSpeed>(kRenderSpeedWords, kRenderSpeedRange),
    Size<0>(),
    Size<1>(),
    Size<2>(),
};

std::string Text(std::string_view text) { return std::string(text); }

// A setting's words in one language: {label, lowLabel, highLabel, choices}.
val WordsIn(const SettingWords& words, Language language) {
  val in = val::object();
  in.set("label", Text(words.label.In(language)));
  in.set("lowLabel", Text(words.low.In(language)));
  in.set("highLabel", Text(words.high.In(language)));
  val choices = val::array();
  for (const Words& choice : words.choices) choices.call<void>("push", Text(choice.In(language)));
  in.set("choices", choices);
  return in;
}

val SettingFacts() {
  val facts = val::array();
  for (const PanelSetting& setting : kPanelSettings) {
    val fact = val::object();
    fact.set("name", Text(setting.words->name));
    fact.set("minimum", setting.range.minimum);
    fact.set("maximum", setting.range.maximum);
    fact.set("defaultValue", setting.defaultValue);
    val choices = val::array();
    val words = val::object();
    words.set("en", WordsIn(*setting.words, Language::kEnglish));
    words.set("ja", WordsIn(*setting.words, Language::kJapanese));
    fact.set("words", words);
    if (const OptionEntry* option =
            FindOption(setting.words->name, kHackProgram | kRenderProgram)) {
      fact.set("help", Text(option->help));
      for (std::string_view choice : option->choiceNames) choices.call<void>("push", Text(choice));
    }
    fact.set("choices", choices);
    facts.call<void>("push", fact);
  }
  return facts;
}

Settings FromJs(const val& object) {
  Settings settings;
  for (const PanelSetting& setting : kPanelSettings) {
    setting.set(settings, object[Text(setting.words->name)]);
  }
  return settings;
}

val ToJs(const Settings& settings) {
  val object = val::object();
  for (const PanelSetting& setting : kPanelSettings) {
    object.set(Text(setting.words->name), setting.get(settings));
  }
  return object;
}

// A query value as the hack's command line takes a whole number: the number, or null.
val WholeNumber(const std::string& text, double low, double high) {
  const auto number = ParseWholeNumber(text, int64_t(low), int64_t(high));
  return number ? val(double(*number)) : val::null();
}

// A fresh folder in the module's own memory file system for one file named as on Windows.
std::filesystem::path ScratchFile(std::string_view folder) {
  const std::filesystem::path dir = std::filesystem::path("/tmp") / folder;
  std::error_code error;
  std::filesystem::remove_all(dir, error);
  std::filesystem::create_directories(dir, error);
  return SettingsFile(dir);
}

// The bytes of a chosen file read as the Windows saver reads its settings file:
// {settings, encoding} or {error} when it is too large or holds none of the seven keys.
// The page's names of the encodings the store reads (its words have a text for each).
const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kShiftJis:
      return "shift_jis";
    case TextEncoding::kUtf8:
      return "utf-8";
    case TextEncoding::kUtf8Mark:
      return "utf-8-bom";
    case TextEncoding::kUtf16Le:
      return "utf-16le";
    case TextEncoding::kUtf16Be:
      return "utf-16be";
    case TextEncoding::kUnknown:
      break;
  }
  return nullptr;
}

val ReadSettingsFile(const std::string& bytes) {
  val result = val::object();
  const auto read = LoadSettingsFromBytes(bytes);
  if (const Settings* settings = std::get_if<Settings>(&read)) {
    result.set("settings", ToJs(*settings));
    // The page says so when the file was not the saver's own Shift-JIS.
    const char* encoding = EncodingName(DetectIniEncoding(bytes, settings_keys::kSection, {}));
    if (encoding) result.set("encoding", encoding);
  } else {
    const bool tooLarge = std::get<SettingsBytesError>(read) == SettingsBytesError::kTooLarge;
    result.set("error", tooLarge ? "too large" : "no settings");
  }
  return result;
}

// What the Windows dialog's OK writes into an empty settings file for these settings.
val SettingsFileBytes(const val& object) {
  Settings settings = FromJs(object);
  const DialogModel model(settings);
  const std::filesystem::path file = ScratchFile("write");
  if (WriteOkEntries(model, file) != SaveFailure::kNone) return val::null();
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(),
                                        reinterpret_cast<const uint8_t*>(bytes.data())));
}

// The page's host of the saver session: the session made from the settings with its load
// steps done, started at the page's time, sized to the canvas, and the last frame's
// triangles and matrices for the page's WebGL drawing. The page's animation callback asks
// for one frame each (Frame); a still picture, or one after a resize, is Redraw.
// The page's input ends the saver between frames, in its own handlers; the page draws and
// shows the frame itself once the module has made it.
struct PageHost {
  void PumpMessages() {}
  bool MessagePoint() { return true; }
  void Swap() {}
};

class WebSaver {
 public:
  WebSaver(const val& settings, int32_t startTime)
      : session_(SaverSession::Loaded(SetupFrom(FromJs(settings)))) {
    session_.StartAt(startTime);
  }

  void Resize(int width, int height) { session_.Layout(frame_, {width, height, {}}); }
  void Frame() { session_.Frame(host_, frame_); }
  void Redraw() { session_.Redraw(host_, frame_); }
  int32_t Time() const { return session_.Time(); }

  bool Lines() const { return session_.Setup().wireframe; }
  // The last frame's vertices (x, y, z, r, g, b each), as triangles or as edge pairs.
  val Vertices() {
    const std::vector<float>& floats = Lines() ? frame_.Edges() : frame_.Vertices();
    return val(emscripten::typed_memory_view(floats.size(), floats.data()));
  }
  int Triangles() const { return frame_.VertexCount() / 3; }
  val ModelView() const { return Matrix(frame_.ModelView()); }
  val Projection() const { return Matrix(frame_.Projection()); }
  // The clear colour: the tone's background, GL's black for any other tone.
  val Background() const {
    const ToneRgb rgb = ToneBackground(session_.Setup().tone).value_or(ToneRgb{0, 0, 0});
    val colour = val::array();
    for (uint8_t c : {rgb.r, rgb.g, rgb.b}) colour.call<void>("push", c / 255.0);
    return colour;
  }

 private:
  static val Matrix(const Matrix4& m) { return val(emscripten::typed_memory_view(16, m.data())); }

  SaverSession session_;
  PageHost host_;
  WebGlFrame frame_;
};

}  // namespace
}  // namespace purunimo

EMSCRIPTEN_BINDINGS(purunimo) {
  using namespace emscripten;
  using namespace purunimo;
  function("settingFacts", &SettingFacts);
  function("wholeNumber", &WholeNumber);
  function("readSettingsFile", &ReadSettingsFile);
  function("settingsFileBytes", &SettingsFileBytes);
  constant("maxSettingsFileBytes", int(kMaxSettingsBytes));
  constant("settingsFileName", std::string("ぷるにも.ini"));
  class_<WebSaver>("WebSaver")
      .constructor<const val&, int32_t>()
      .function("resize", &WebSaver::Resize)
      .function("frame", &WebSaver::Frame)
      .function("redraw", &WebSaver::Redraw)
      .function("time", &WebSaver::Time)
      .function("lines", &WebSaver::Lines)
      .function("vertices", &WebSaver::Vertices)
      .function("triangles", &WebSaver::Triangles)
      .function("modelView", &WebSaver::ModelView)
      .function("projection", &WebSaver::Projection)
      .function("background", &WebSaver::Background);
}

// The Windows dialog's caption, which the page's Japanese panel takes for its title (the
// settings' words come with their facts).
namespace purunimo {
namespace {

val DialogTexts() {
  val texts = val::object();
  texts.set("caption", std::string(kDialogCaption));
  return texts;
}

}  // namespace
}  // namespace purunimo

EMSCRIPTEN_BINDINGS(purunimo_dialog_texts) { emscripten::function("dialogTexts", &purunimo::DialogTexts); }
