// SPDX-License-Identifier: MIT
// The button's public properties and its stored properties: side effects, defaults,
// case-insensitive keys and values that cannot be applied.
#include <gtest/gtest.h>

#include "button/command.h"
#include "button_fake_host.h"

namespace purunimo {
namespace {

using testing::RecordingHost;
using P = ButtonPicture;

// Loading and sizing may both draw, so tests that count draws or notices call host.Clear() after
// this.
void Load(Command& c, const PropertyBag& bag) {
  c.ReadProperties(bag);
  c.Resize();
}

// Keeps the bag's own order, which the write-order tests compare.
std::vector<std::string> Keys(const PropertyBag& bag) {
  std::vector<std::string> keys;
  for (const auto& e : bag.Entries()) keys.push_back(e.key);
  return keys;
}

TEST(ButtonProperties, FirstReadOfEnabledTurnsANewInstanceOn) {
  RecordingHost host;
  Command c(host);
  // Members() shows the stored values without side effects. It has to be read before GetEnabled,
  // whose first call on a new instance sets both Enabled and FirstRun and draws the normal face.
  EXPECT_EQ(c.Members().FirstRun, 0);
  EXPECT_EQ(c.Members().Enabled, kFalse16);
  EXPECT_EQ(c.GetEnabled(), kTrue16);
  EXPECT_EQ(c.Members().FirstRun, 1);
  EXPECT_EQ(host.Pictures(), std::vector<P>{P::Normal});  // ApplyEnabled only
}

TEST(ButtonProperties, NeverLoadedInstanceKeepsItsCaptionBlack) {
  RecordingHost host;
  Command c(host);
  c.SetEnabled(kTrue16);  // FirstRun stays 0
  // While FirstRun is 0 the colour does not reach the label. Loading even an empty bag sets
  // FirstRun to 1, and the same call then works.
  c.SetFontColour(0x0000FF);
  EXPECT_EQ(c.Label().colour, 0u);
  c.ReadProperties(PropertyBag{});  // FirstRun 1
  c.SetFontColour(0x0000FF);
  EXPECT_EQ(c.Label().colour, 0x0000FFu);
}

TEST(ButtonProperties, VisibleReadsAs255Or0AndStoresTheBackgroundStyle) {
  struct Case {
    uint8_t set;
    uint8_t read;
    bool stored;  // "Visible" written (only when transparent)
  };
  // Nonzero values are not kept as given: 7 and 1 both read back as 255. Only 0 differs from the
  // default and is written to the bag.
  for (Case k :
       {Case{7, 255, false}, Case{255, 255, false}, Case{1, 255, false}, Case{0, 0, true}}) {
    RecordingHost host;
    Command c(host);
    Load(c, PropertyBag{});
    // Drops what Load drew, so the counts below belong to SetVisible alone.
    host.Clear();
    c.SetVisible(k.set);
    EXPECT_EQ(host.notices, std::vector<std::string>{"Visible"});
    EXPECT_EQ(host.opaque, k.read != 0);
    // Turning the button transparent draws no face; the opaque cases draw one.
    EXPECT_EQ(host.faces.size(), k.read ? 1u : 0u);
    EXPECT_EQ(c.GetVisible(), k.read);
    PropertyBag bag;
    c.WriteProperties(bag);
    const auto* entry = bag.Find("Visible");
    ASSERT_EQ(entry != nullptr, k.stored) << int(k.set);
    if (entry) {
      EXPECT_EQ(std::get<int64_t>(entry->value), 0);
    }
  }
}

TEST(ButtonProperties, FontColourSetterRejectsWhatALabelCannotShow) {
  RecordingHost host;
  Command c(host);
  Load(c, PropertyBag{});
  host.Clear();
  c.SetFontColour(0x00C08040);
  EXPECT_EQ(host.notices, std::vector<std::string>{"FontColour"});
  EXPECT_EQ(host.Pictures(), std::vector<P>{P::Normal});
  host.Clear();
  // A refused colour raises no notice, yet the normal face is still drawn once. The pictures are
  // checked before GetFontColour is called, because reading the colour draws as well.
  c.SetFontColour(0x7F000000);  // neither RGB nor a system colour
  EXPECT_TRUE(host.notices.empty());
  EXPECT_EQ(host.Pictures(), std::vector<P>{P::Normal});
  EXPECT_EQ(c.GetFontColour(), 0x00C08040u);
  c.SetFontColour(0x80000012);  // COLOR_BTNTEXT
  EXPECT_EQ(c.GetFontColour(), 0x80000012u);
}

TEST(ButtonProperties, CaptionAndFontNotifyWithoutDrawing) {
  RecordingHost host;
  Command c(host);
  Load(c, PropertyBag{});
  host.Clear();
  auto font = std::make_shared<CaptionFont>(DefaultCaptionFont());
  c.SetCaption("キャンセル");
  c.SetFont(font);
  // A null font is ignored: it adds no second notice, and the font set before stays.
  c.SetFont(nullptr);
  EXPECT_TRUE(host.faces.empty());
  EXPECT_EQ(host.notices, (std::vector<std::string>{"Caption", "Font"}));
  EXPECT_EQ(c.GetCaption(), "キャンセル");
  EXPECT_EQ(c.GetFont(), font);  // the same shared object
  // The button holds the caller's own font object, so a later change to it shows in the label
  // without another SetFont.
  font->weight = 700;
  EXPECT_EQ(c.Label().font->weight, 700);
}

TEST(ButtonPersistence, DefaultsAreSkippedAndCaptionCommandReadsBackAsCommand1) {
  RecordingHost host;
  Command c(host);
  Load(c, PropertyBag{});
  EXPECT_EQ(c.GetCaption(), "Command1");
  // With no font in the bag, the button uses the host's ambient font.
  EXPECT_EQ(c.GetFont(), host.ambient);
  EXPECT_EQ(c.Members().Enabled, kTrue16);
  EXPECT_EQ(c.Members().FirstRun, 1);

  // Writing skips a caption equal to "Command", while reading fills a missing one with "Command1".
  // So "Command" is the one caption here that does not survive, and "Command1" is stored like any
  // other text.
  for (const char* caption : {"Command", "Command1", "OK"}) {
    c.SetCaption(caption);
    PropertyBag bag;
    c.WriteProperties(bag);
    RecordingHost host2;
    Command back(host2);
    Load(back, bag);
    EXPECT_EQ(back.GetCaption(), std::string(caption) == "Command" ? "Command1" : caption);
    EXPECT_EQ(bag.Find("Caption") == nullptr, std::string(caption) == "Command");
  }
}

TEST(ButtonPersistence, EveryChangedValueRoundTripsInWriteOrder) {
  RecordingHost host;
  Command c(host);
  Load(c, PropertyBag{});
  c.SetEnabled(kFalse16);
  c.SetCaption("ＯＫ");
  c.SetFont(std::make_shared<CaptionFont>(DefaultCaptionFont()));
  c.SetFontColour(0x00112233);
  c.SetVisible(0);
  PropertyBag bag;
  c.WriteProperties(bag);
  // Added by hand so that the reading side meets a FirstRun other than 0 and 1.
  bag.Put("FirstRun", int64_t{2});
  EXPECT_EQ(Keys(bag), (std::vector<std::string>{"Enabled", "Caption", "Font", "FontColour",
                                                 "Visible", "FirstRun"}));

  RecordingHost host2;
  Command back(host2);
  // Resize is left out on purpose of the last check: it would draw the disabled face, and the
  // empty list below covers reading alone.
  back.ReadProperties(bag);
  EXPECT_EQ(back.Members().Enabled, kFalse16);
  EXPECT_EQ(back.GetCaption(), "ＯＫ");
  // Compares the fonts by value, not by pointer.
  EXPECT_EQ(*back.GetFont(), DefaultCaptionFont());
  EXPECT_EQ(back.Members().FirstRun, 2);
  EXPECT_EQ(back.Label().colour, 0x00112233u);
  EXPECT_FALSE(back.Opaque());
  EXPECT_TRUE(host2.faces.empty());  // disabled: RefreshFace draws nothing
}

TEST(ButtonPersistence, WriteOrderPutsFirstRunBeforeFont) {
  RecordingHost host;
  Command c(host);
  PropertyBag bag;
  c.SetCaption("x");
  c.SetFont(std::make_shared<CaptionFont>(DefaultCaptionFont()));
  // Enabled and FirstRun still hold their starting values, which differ from the defaults for
  // reading, so both are written.
  c.WriteProperties(bag);  // never loaded: Enabled false, FirstRun 0
  EXPECT_EQ(Keys(bag), (std::vector<std::string>{"Enabled", "Caption", "FirstRun", "Font"}));
}

TEST(ButtonPersistence, KeysAreFoundWhateverTheirCase) {
  auto font = std::make_shared<CaptionFont>(DefaultCaptionFont());
  PropertyBag bag;
  bag.Put("caption", std::string("キャンセル"));
  bag.Put("font", font);
  bag.Put("VISIBLE", int64_t{0});
  RecordingHost host;
  Command c(host);
  Load(c, bag);
  EXPECT_EQ(c.GetCaption(), "キャンセル");
  EXPECT_EQ(c.GetFont(), font);
  EXPECT_FALSE(c.Opaque());
  // The stored "caption" counts as the same key. Writing replaces it, takes over the new spelling
  // and moves the entry to the end.
  bag.WriteProperty("Caption", std::string("OK"), std::string("Command"));
  EXPECT_EQ(Keys(bag), (std::vector<std::string>{"font", "VISIBLE", "Caption"}));
}

TEST(ButtonPersistence, ValuesThatCannotBeAppliedLeaveTheSettingAsItWas) {
  // Each entry fails in its own way: a text for a number, a number for a text, a null font, a
  // number out of range, a colour that is neither RGB nor a system colour. Visible is stricter
  // here than its setter: a stored 2 is refused, while SetVisible accepts 7.
  PropertyBag bad;
  bad.Put("Enabled", std::string("yes"));
  bad.Put("Caption", int64_t{5});
  bad.Put("Font", FontRef{});
  bad.Put("FirstRun", int64_t{300});
  bad.Put("FontColour", int64_t{0x7F000000});
  bad.Put("Visible", int64_t{2});
  RecordingHost host;
  Command c(host);
  c.SetCaption("before");
  // Fetched before the read, so that the pointer comparison below can show the font was not
  // replaced.
  FontRef before = c.GetFont();
  c.ReadProperties(bad);
  // Read through Members(), because GetEnabled would switch this instance on while FirstRun is
  // still 0.
  EXPECT_EQ(c.Members().Enabled, kFalse16);
  EXPECT_EQ(c.GetCaption(), "before");
  EXPECT_EQ(c.GetFont(), before);
  EXPECT_EQ(c.Members().FirstRun, 0);
  EXPECT_EQ(c.Label().colour, 0u);
  EXPECT_TRUE(c.Opaque());

  PropertyBag negative;  // a system colour stored as a signed 32-bit number
  // As an unsigned 32-bit number this is 4294967296 - 2147483630 = 2147483666, or 0x80000012.
  negative.Put("FontColour", int64_t{-2147483630});
  // This bag has no FirstRun, so the default of 1 applies and the colour reaches the label.
  c.ReadProperties(negative);
  EXPECT_EQ(c.Label().colour, 0x80000012u);
}

TEST(ButtonPersistence, ReadingDrawsTheNormalFaceOfAnEnabledButtonOnce) {
  RecordingHost host;
  Command c(host);
  c.ReadProperties(PropertyBag{});
  EXPECT_EQ(host.Pictures(), std::vector<P>{P::Normal});
  // Unlike the setters, reading stored properties sends no change notices.
  EXPECT_TRUE(host.notices.empty());
}

}  // namespace
}  // namespace purunimo
