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
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "common/whole_number.h"
#include "dialog_model/dialog_model.h"
#include "options/option_table.h"
#include "session/frame_drawer.h"
#include "session/saver_session.h"
#include "settings/setting_facts.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "web/web_frame.h"

namespace purunimo {
namespace {

using emscripten::val;

// Far above the couple of hundred bytes a settings file holds; larger files are refused
// before they are read into memory.
constexpr int kMaxSettingsFileBytes = 64 * 1024;

// The panel's seven settings in the settings file's order, named as the hack's options.
struct PanelSetting {
  std::string_view name;
  SettingRange range;
  int16_t defaultValue;
};

constexpr SettingRange kWireframeRange{0, 1};  // what the dialog's mark writes

constexpr PanelSetting kPanelSettings[] = {
    {"tone", kColorToneRange, kDefaultSettings.ColorTone},
    {"grid", kGridSizeRange, kDefaultSettings.GridSize},
    {"wireframe", kWireframeRange, kDefaultSettings.Wireframe},
    {"speed", kRenderSpeedRange, kDefaultSettings.RenderSpeed},
    {"size1", kLumpSizeRange, int16_t(kDefaultSettings.LumpSize[0])},
    {"size2", kLumpSizeRange, int16_t(kDefaultSettings.LumpSize[1])},
    {"size3", kLumpSizeRange, int16_t(kDefaultSettings.LumpSize[2])},
};

const OptionEntry* FindOption(std::string_view name) {
  const OptionEntry* found = nullptr;
  ForEachOption(kHackProgram | kRenderProgram, [&](const OptionEntry& entry) {
    if (!found && entry.name == name) found = &entry;
  });
  return found;
}

std::string Text(std::string_view text) { return std::string(text); }

val SettingFacts() {
  val facts = val::array();
  for (const PanelSetting& setting : kPanelSettings) {
    val fact = val::object();
    fact.set("name", Text(setting.name));
    fact.set("minimum", setting.range.minimum);
    fact.set("maximum", setting.range.maximum);
    fact.set("defaultValue", setting.defaultValue);
    val choices = val::array();
    if (const OptionEntry* option = FindOption(setting.name)) {
      fact.set("label", Text(option->xml.label));
      fact.set("help", Text(option->help));
      fact.set("lowLabel", Text(option->xml.lowLabel));
      fact.set("highLabel", Text(option->xml.highLabel));
      for (std::string_view choice : option->choiceNames) choices.call<void>("push", Text(choice));
    }
    fact.set("choices", choices);
    facts.call<void>("push", fact);
  }
  return facts;
}

Settings FromJs(const val& object) {
  Settings settings;
  settings.ColorTone = int16_t(object["tone"].as<int>());
  settings.GridSize = int16_t(object["grid"].as<int>());
  settings.Wireframe = int16_t(object["wireframe"].as<int>());
  settings.RenderSpeed = int16_t(object["speed"].as<int>());
  settings.LumpSize[0] = object["size1"].as<float>();
  settings.LumpSize[1] = object["size2"].as<float>();
  settings.LumpSize[2] = object["size3"].as<float>();
  return settings;
}

val ToJs(const Settings& settings) {
  val object = val::object();
  object.set("tone", settings.ColorTone);
  object.set("grid", settings.GridSize);
  object.set("wireframe", settings.Wireframe);
  object.set("speed", settings.RenderSpeed);
  object.set("size1", settings.LumpSize[0]);
  object.set("size2", settings.LumpSize[1]);
  object.set("size3", settings.LumpSize[2]);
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

bool HoldsAnySetting(const std::filesystem::path& file) {
  namespace k = settings_keys;
  for (std::string_view key : {k::kColorTone, k::kGridSize, k::kWireframe, k::kRenderSpeed,
                               k::kLumpSize1, k::kLumpSize2, k::kLumpSize3}) {
    if (!ReadIni(k::kSection, key, file).empty()) return true;
  }
  return false;
}

// The bytes of a chosen file read as the Windows saver reads its settings file:
// {settings} or {error} when it is too large or holds none of the seven keys.
val ReadSettingsFile(const std::string& bytes) {
  val result = val::object();
  if (bytes.size() > size_t(kMaxSettingsFileBytes)) {
    result.set("error", "too large");
    return result;
  }
  const std::filesystem::path file = ScratchFile("read");
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  if (!HoldsAnySetting(file)) {
    result.set("error", "no settings");
    return result;
  }
  Settings settings;  // zero, as the record is when the saver starts
  LoadSettings(settings, file);
  result.set("settings", ToJs(settings));
  return result;
}

// What the Windows dialog's OK writes into an empty settings file for these settings.
val SettingsFileBytes(const val& object) {
  Settings settings = FromJs(object);
  const DialogModel model(settings);
  const std::filesystem::path file = ScratchFile("write");
  if (!WriteOkEntries(model, file)) return val::null();
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(),
                                        reinterpret_cast<const uint8_t*>(bytes.data())));
}

// The page's host of the saver session: the session made from the settings with its load
// steps done, sized to the canvas, and the last frame's triangles and matrices for the
// page's WebGL drawing. The page calls Draw once per displayed frame with the session's
// next time (it keeps the time itself, since a link may start it anywhere).
class WebSaver {
 public:
  explicit WebSaver(const val& settings) : session_(SaverSession::Loaded(FromJs(settings))) {}

  void Resize(int width, int height) {
    session_.Resize(width, height);
    session_.Project(frame_);
  }
  void Draw(int32_t T) { session_.Draw(frame_, T); }
  int32_t Next(int32_t T) const { return session_.Next(T); }

  bool Lines() const { return session_.Converted().Wireframe != 0; }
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
    const ToneRgb rgb = ToneBackground(session_.Converted().ColorTone).value_or(ToneRgb{0, 0, 0});
    val colour = val::array();
    for (uint8_t c : {rgb.r, rgb.g, rgb.b}) colour.call<void>("push", c / 255.0);
    return colour;
  }

 private:
  static val Matrix(const Matrix4& m) { return val(emscripten::typed_memory_view(16, m.data())); }

  SaverSession session_;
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
  constant("maxSettingsFileBytes", kMaxSettingsFileBytes);
  constant("settingsFileName", std::string("ぷるにも.ini"));
  class_<WebSaver>("WebSaver")
      .constructor<const val&>()
      .function("resize", &WebSaver::Resize)
      .function("draw", &WebSaver::Draw)
      .function("next", &WebSaver::Next)
      .function("lines", &WebSaver::Lines)
      .function("vertices", &WebSaver::Vertices)
      .function("triangles", &WebSaver::Triangles)
      .function("modelView", &WebSaver::ModelView)
      .function("projection", &WebSaver::Projection)
      .function("background", &WebSaver::Background);
}
