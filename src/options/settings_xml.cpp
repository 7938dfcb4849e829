// SPDX-License-Identifier: MIT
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

std::string Element(const OptionEntry& entry, const std::string& indent) {
  const std::string arg = "--" + std::string(entry.name);
  switch (entry.kind) {
    case OptionKind::Number:
      return indent + "<number" + Attribute("id", entry.xml.id) + Attribute("type", "slider") +
             Attribute("arg", arg + " %") + "\n" + indent + "       " + Attribute("_label", entry.xml.label) +
             Attribute("_low-label", entry.xml.lowLabel) +
             Attribute("_high-label", entry.xml.highLabel) + "\n" + indent + "       " +
             Attribute("low", std::to_string(entry.low)) +
             Attribute("high",
                       std::to_string(entry.xml.sliderHigh ? entry.xml.sliderHigh : entry.high)) +
             Attribute("default", std::to_string(*entry.defaultValue)) +
             (entry.xml.invert ? "\n" + indent + "       " + Attribute("convert", "invert") : "") + "/>\n";
    case OptionKind::Choice: {
      // The default is the choice without an argument, as the daemon's own files have it.
      std::string text = indent + "<select" + Attribute("id", entry.xml.id) + ">\n";
      for (size_t i = 0; i < entry.choiceNames.size(); ++i) {
        const int64_t value = entry.low + int64_t(i);
        text += indent + "  <option" + Attribute("id", entry.choiceNames[i]) +
                Attribute("_label", Capitalised(entry.choiceNames[i]) + " tone");
        if (value != entry.defaultValue) {
          text += Attribute("arg-set", arg + " " + std::to_string(value));
        }
        text += "/>\n";
      }
      return text + indent + "</select>\n";
    }
    case OptionKind::Flag:
      return indent + "<boolean" + Attribute("id", entry.xml.id) + Attribute("_label", entry.xml.label) +
             Attribute("arg-set", arg) + "/>\n";
    default:
      return "";
  }
}


// The page in the settings app, laid out as the daemon's own GL hacks are, short enough for a
// 768-pixel screen: the sliders in two columns with the frame rate first, then the check boxes
// and the tone in one row. Any described option not named here goes on the last row.
constexpr std::string_view kSliderColumns[2][3] = {{"delay", "speed", "grid"},
                                                   {"size1", "size2", "size3"}};
constexpr std::string_view kLastRow[] = {"wire", "showfps", "tone"};

const OptionEntry* Described(std::string_view id) {
  const OptionEntry* found = nullptr;
  ForEachOption(kHackProgram, [&](const OptionEntry& entry) {
    if (entry.xml.id == id) found = &entry;
  });
  return found;
}

bool Placed(std::string_view id) {
  for (const auto& column : kSliderColumns) {
    for (std::string_view placed : column) {
      if (placed == id) return true;
    }
  }
  for (std::string_view placed : kLastRow) {
    if (placed == id) return true;
  }
  return false;
}

}  // namespace

std::string HackSettingsXml() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "\n"
      "<screensaver name=\"purunimo\" _label=\"Purunimo\" gl=\"yes\">\n"
      "\n"
      "  <command arg=\"--root\"/>\n"
      "\n"
      "  <hgroup>\n";
  for (const auto& column : kSliderColumns) {
    xml += "    <vgroup>\n";
    for (std::string_view id : column) {
      if (const OptionEntry* entry = Described(id)) xml += Element(*entry, "      ");
    }
    xml += "    </vgroup>\n";
  }
  xml += "  </hgroup>\n\n  <hgroup>\n";
  for (std::string_view id : kLastRow) {
    if (const OptionEntry* entry = Described(id)) xml += Element(*entry, "    ");
  }
  ForEachOption(kHackProgram, [&](const OptionEntry& entry) {
    if (!entry.xml.id.empty() && !Placed(entry.xml.id)) xml += Element(entry, "    ");
  });
  // The app shows the description's last line, the author and the year, in its title.
  xml +=
      "  </hgroup>\n"
      "\n"
      "  <_description>\n"
      "Three soft lumps drift around one another, merge and part again, while the\n"
      "lattice that holds them turns: marching cubes in a red, green or blue tone, the\n"
      "same frames as the Purunimo screen saver for Windows.\n"
      "\n"
      "Written by the Purunimo developers; 2026.\n"
      "  </_description>\n"
      "</screensaver>\n";
  return xml;
}

}  // namespace purunimo
