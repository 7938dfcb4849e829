// The hack's settings description in the screen saver daemon's XML format, from the option
// table: a slider per number, a choice for the tone, a check box per described flag.
#include <string>

#include "options/hack_options.h"
#include "options/option_table.h"

namespace purunimo {
namespace {

std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string Capitalised(std::string_view word) {
  std::string text(word);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

std::string Element(const OptionEntry& entry) {
  const std::string arg = "--" + std::string(entry.name);
  switch (entry.kind) {
    case OptionKind::Number:
      return "  <number" + Attribute("id", entry.xml.id) + Attribute("type", "slider") +
             Attribute("arg", arg + " %") + "\n         " + Attribute("_label", entry.xml.label) +
             Attribute("_low-label", entry.xml.lowLabel) +
             Attribute("_high-label", entry.xml.highLabel) + "\n         " +
             Attribute("low", std::to_string(entry.low)) +
             Attribute("high",
                       std::to_string(entry.xml.sliderHigh ? entry.xml.sliderHigh : entry.high)) +
             Attribute("default", std::to_string(*entry.defaultValue)) +
             (entry.xml.invert ? "\n         " + Attribute("convert", "invert") : "") + "/>\n";
    case OptionKind::Choice: {
      // The default is the choice without an argument, as the daemon's own files have it.
      std::string text = "  <select" + Attribute("id", entry.xml.id) + ">\n";
      for (size_t i = 0; i < entry.choiceNames.size(); ++i) {
        const int64_t value = entry.low + int64_t(i);
        text += "    <option" + Attribute("id", entry.choiceNames[i]) +
                Attribute("_label", Capitalised(entry.choiceNames[i]) + " tone");
        if (value != entry.defaultValue) {
          text += Attribute("arg-set", arg + " " + std::to_string(value));
        }
        text += "/>\n";
      }
      return text + "  </select>\n";
    }
    case OptionKind::Flag:
      return "  <boolean" + Attribute("id", entry.xml.id) + Attribute("_label", entry.xml.label) +
             Attribute("arg-set", arg) + "/>\n";
    default:
      return "";
  }
}

}  // namespace

std::string HackSettingsXml() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "\n"
      "<screensaver name=\"purunimo\" _label=\"Purunimo\" gl=\"yes\">\n"
      "\n"
      "  <command arg=\"--root\"/>\n"
      "\n";
  ForEachOption(kHackProgram, [&](const OptionEntry& entry) {
    if (!entry.xml.id.empty()) xml += Element(entry);
  });
  xml +=
      "\n"
      "  <_description>\n"
      "Three soft lumps drift around one another, merge and part again, while the\n"
      "lattice that holds them slowly turns. Their joint surface is rebuilt in every\n"
      "frame with marching cubes and shaded by its distance from the centre, in a red,\n"
      "green or blue tone.\n"
      "\n"
      "The same frames as the Purunimo screen saver for Windows.\n"
      "  </_description>\n"
      "</screensaver>\n";
  return xml;
}

}  // namespace purunimo
