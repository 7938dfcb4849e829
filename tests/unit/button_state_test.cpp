// SPDX-License-Identifier: MIT
// The button's transitions: one table over every trigger, then the press, drag and
// release sequences and the disabled button.
#include <gtest/gtest.h>

#include <vector>

#include "button/command.h"
#include "button_fake_host.h"

namespace purunimo {
namespace {

using testing::RecordingHost;
using enum ButtonState;
using P = ButtonPicture;

// The digit after Down and Up tells the button apart; Up3 stands for a value that is none of the
// three button constants. TickOut and TickIn are timer ticks with the pointer off and on the
// button.
enum class Ev { Init, Move, TickOut, TickIn, Focus, Blur, Down1, Down2, Down4, Up1, Up2, Up4, Up3 };

// One event makes exactly one call on the button, so a table row tests a single trigger.
void Fire(Command& c, Ev ev) {
  switch (ev) {
    case Ev::Init:
      c.Initialize();
      break;
    case Ev::Move:
      c.MouseMove();
      break;
    case Ev::TickOut:
      c.Timer(false);
      break;
    case Ev::TickIn:
      c.Timer(true);
      break;
    case Ev::Focus:
      c.GotFocus();
      break;
    case Ev::Blur:
      c.LostFocus();
      break;
    case Ev::Down1:
      c.MouseDown(kMouseLeft);
      break;
    case Ev::Down2:
      c.MouseDown(kMouseRight);
      break;
    case Ev::Down4:
      c.MouseDown(kMouseMiddle);
      break;
    case Ev::Up1:
      c.MouseUp(kMouseLeft);
      break;
    case Ev::Up2:
      c.MouseUp(kMouseRight);
      break;
    case Ev::Up4:
      c.MouseUp(kMouseMiddle);
      break;
    case Ev::Up3:
      c.MouseUp(3);
      break;
  }
}

// Loads the button as the dialog does (enabled, FirstRun 1), sizes it, then reaches
// the wanted state through ordinary events.
void Prepare(Command& c, ButtonState state, bool leftDown) {
  PropertyBag bag;
  bag.Put("caption", std::string("OK"));
  c.ReadProperties(bag);
  c.Resize();
  // Initialize moves the button to StateNormal, so it has to be skipped when StateNone is wanted.
  if (state != StateNone) c.Initialize();
  if (state == StateHighLight || state == StateHighLightSelect) c.MouseMove();
  // For StateHighLightSelect the mouse move comes first, then the focus: the button goes from
  // StateNormal through StateHighLight and so arrives with the hot look. Focus alone would lead to
  // StateSelected.
  if (state == StateSelected || state == StateHighLightSelect) c.GotFocus();
  if (state == StateHighLightSelect) c.MouseMove();
  // The press comes last, because with the left button held a selected button ignores mouse moves.
  // The press itself does not change the state.
  if (leftDown) c.MouseDown(kMouseLeft);
  ASSERT_EQ(c.Members().ButtonState, state);
}

// The from and leftDown fields describe the button before the event, the others what must hold
// after it. The drawn list is compared whole, so an extra or missing draw fails the row, and an
// empty list means no draw at all.
struct Row {
  ButtonState from;
  bool leftDown;
  Ev event;
  ButtonState to;
  std::vector<P> drawn;
  bool click;
  bool leftDownAfter;
};

TEST(ButtonTransitions, EveryTriggerFromEveryRelevantState) {
  // Some rows are easy to take for slips. Focus leads from StateHighLight to StateHighLightSelect
  // and draws Pressed, but from StateHighLightSelect it falls back to StateSelected. Losing the
  // focus does not clear the left button flag. A release clicks in each state listed except
  // StateSelected, which is where a press dragged off the button ends up, and the right and middle
  // buttons click without any press before them.
  const std::vector<Row> rows = {
      {StateNone, false, Ev::Init, StateNormal, {}, false, false},
      {StateHighLightSelect, false, Ev::Init, StateNormal, {}, false, false},
      {StateNormal, false, Ev::Move, StateHighLight, {P::HighLight}, false, false},
      {StateHighLight, false, Ev::Move, StateHighLight, {}, false, false},
      {StateSelected, false, Ev::Move, StateHighLightSelect, {P::HighLightSelect}, false, false},
      {StateSelected, true, Ev::Move, StateSelected, {}, false, true},
      {StateHighLightSelect, false, Ev::Move, StateHighLightSelect, {}, false, false},
      {StateNone, false, Ev::Move, StateNone, {}, false, false},
      {StateHighLight, false, Ev::TickOut, StateNormal, {P::Normal}, false, false},
      {StateHighLightSelect, false, Ev::TickOut, StateSelected, {P::Selected}, false, false},
      {StateNormal, false, Ev::TickOut, StateNormal, {}, false, false},
      {StateSelected, false, Ev::TickOut, StateSelected, {}, false, false},
      {StateHighLight, false, Ev::TickIn, StateHighLight, {}, false, false},
      {StateHighLightSelect, false, Ev::TickIn, StateHighLightSelect, {}, false, false},
      {StateHighLight, false, Ev::Focus, StateHighLightSelect, {P::Pressed}, false, false},
      {StateNormal, false, Ev::Focus, StateSelected, {P::Selected}, false, false},
      {StateNone, false, Ev::Focus, StateSelected, {P::Selected}, false, false},
      {StateSelected, false, Ev::Focus, StateSelected, {P::Selected}, false, false},
      {StateHighLightSelect, false, Ev::Focus, StateSelected, {P::Selected}, false, false},
      {StateNone, false, Ev::Blur, StateNormal, {P::Normal}, false, false},
      {StateHighLight, false, Ev::Blur, StateNormal, {P::Normal}, false, false},
      {StateSelected, false, Ev::Blur, StateNormal, {P::Normal}, false, false},
      {StateHighLightSelect, true, Ev::Blur, StateNormal, {P::Normal}, false, true},
      {StateNormal, false, Ev::Blur, StateNormal, {}, false, false},
      {StateNormal, false, Ev::Down1, StateNormal, {P::Pressed}, false, true},
      {StateSelected, false, Ev::Down1, StateSelected, {P::Pressed}, false, true},
      {StateHighLight, false, Ev::Down2, StateHighLight, {}, false, false},
      {StateHighLight, false, Ev::Down4, StateHighLight, {}, false, false},
      {StateHighLight, true, Ev::Up1, StateHighLight, {P::Normal}, true, false},
      {StateHighLightSelect,
       true,
       Ev::Up1,
       StateHighLightSelect,
       {P::HighLightSelect},
       true,
       false},
      {StateNormal, true, Ev::Up1, StateNormal, {}, true, false},
      {StateNone, true, Ev::Up1, StateNone, {}, true, false},
      {StateSelected, true, Ev::Up1, StateSelected, {}, false, false},
      {StateHighLight, false, Ev::Up2, StateHighLight, {}, true, false},
      {StateHighLightSelect, true, Ev::Up4, StateHighLightSelect, {}, true, true},
      {StateSelected, false, Ev::Up2, StateSelected, {}, false, false},
      {StateSelected, false, Ev::Up4, StateSelected, {}, false, false},
      {StateHighLight, true, Ev::Up3, StateHighLight, {}, false, true},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    // Each row gets its own host and button, so nothing carries over from the row before.
    RecordingHost host;
    Command c(host);
    Prepare(c, row.from, row.leftDown);
    // Forgets the draws made by Prepare; only those of the event itself are compared.
    host.Clear();
    Fire(c, row.event);
    EXPECT_EQ(c.Members().ButtonState, row.to);
    EXPECT_EQ(host.Pictures(), row.drawn);
    EXPECT_EQ(host.clicks, row.click ? 1 : 0);
    EXPECT_EQ(c.Members().LeftButtonDown, row.leftDownAfter ? kTrue16 : kFalse16);
  }
}

TEST(ButtonSequences, PressDragOffTickReleaseRaisesNoClick) {
  RecordingHost host;
  Command c(host);
  Prepare(c, StateHighLight, false);
  host.Clear();
  // Focus and press each draw Pressed. The tick with the pointer outside moves the button to
  // StateSelected, and the move back is ignored because the left button is still down. The release
  // therefore happens in StateSelected and does not click.
  for (Ev ev : {Ev::Focus, Ev::Down1, Ev::TickOut, Ev::Move, Ev::TickIn, Ev::Up1}) Fire(c, ev);
  EXPECT_EQ(host.Pictures(), (std::vector<P>{P::Pressed, P::Pressed, P::Selected}));
  EXPECT_EQ(c.Members().ButtonState, StateSelected);
  EXPECT_EQ(host.clicks, 0);
  // Hovering again after the release highlights as usual.
  c.MouseMove();
  EXPECT_EQ(host.Pictures().back(), P::HighLightSelect);
}

TEST(ButtonSequences, ReleaseBeforeAnyTickClicks) {
  RecordingHost host;
  Command c(host);
  Prepare(c, StateHighLight, false);
  host.Clear();
  // The tick finds the pointer still on the button and changes nothing, so the release comes in
  // StateHighLightSelect: it draws that picture and clicks once.
  for (Ev ev : {Ev::Focus, Ev::Down1, Ev::TickIn, Ev::Up1}) Fire(c, ev);
  EXPECT_EQ(host.Pictures(), (std::vector<P>{P::Pressed, P::Pressed, P::HighLightSelect}));
  EXPECT_EQ(host.clicks, 1);
}

TEST(ButtonSequences, GradientOfHighLightSelectFollowsTheWayIn) {
  RecordingHost host;
  Command c(host);
  Prepare(c, StateHighLight, false);
  EXPECT_TRUE(host.faces.back().hot);  // HighLight is the hot look
  host.Clear();
  c.GotFocus();  // from StateHighLight: keeps the hot look
  c.MouseDown(kMouseLeft);
  c.MouseUp(kMouseLeft);
  // Covers three draws: Pressed for the focus, Pressed for the press and HighLightSelect for the
  // release.
  for (const auto& face : host.faces) EXPECT_TRUE(face.hot) << PictureName(face.picture);

  // Dropping to StateSelected switches to the rest look. The next hover reaches the same state and
  // picture as before, but now over the rest gradient, so the picture alone does not tell which
  // gradient lies under it.
  c.Timer(false);  // StateSelected, rest look
  host.Clear();
  c.MouseMove();  // from StateSelected: keeps the rest look
  ASSERT_EQ(host.Pictures(), std::vector<P>{P::HighLightSelect});
  EXPECT_FALSE(host.faces.back().hot);
}

TEST(ButtonSequences, LeftReleaseWithoutFocusShowsNormalButKeepsHover) {
  RecordingHost host;
  Command c(host);
  Prepare(c, StateHighLight, false);
  // No GotFocus comes before this press, so the state stays StateHighLight.
  c.MouseDown(kMouseLeft);
  host.Clear();
  c.MouseUp(kMouseLeft);
  // The picture and the state part here: the face shows Normal while the state is still the
  // hovered one. The tick below finds that state and takes it back to StateNormal.
  EXPECT_EQ(host.Pictures(), std::vector<P>{P::Normal});
  EXPECT_EQ(c.Members().ButtonState, StateHighLight);
  c.Timer(false);
  EXPECT_EQ(c.Members().ButtonState, StateNormal);
}

TEST(ButtonSequences, BeforeInitializeOnlyFocusMovesTheState) {
  RecordingHost host;
  Command c(host);
  // With StateNone, Prepare never calls Initialize, so the timer has not been started.
  Prepare(c, StateNone, false);
  host.Clear();
  c.MouseMove();
  c.Timer(false);
  EXPECT_TRUE(host.faces.empty());
  EXPECT_EQ(host.timerStarts, 0);
  // Focus works without Initialize and moves the button to StateSelected, from where a hover is
  // accepted.
  c.GotFocus();
  c.MouseMove();
  c.Timer(false);  // the timer is off, so the highlight stays
  EXPECT_EQ(host.Pictures(), (std::vector<P>{P::Selected, P::HighLightSelect}));
  EXPECT_EQ(c.Members().ButtonState, StateHighLightSelect);
  // Initialize is what starts the timer, and it does so once.
  c.Initialize();
  EXPECT_EQ(host.timerStarts, 1);
  EXPECT_TRUE(c.TimerRunning());
}

TEST(ButtonSequences, ReadingEnabledOrFontColourRedrawsNormalWithoutChangingState) {
  RecordingHost host;
  Command c(host);
  Prepare(c, StateHighLight, false);
  host.Clear();
  // Both getters draw the normal face each time they are read, so even a plain check like this one
  // adds to the host's list.
  EXPECT_EQ(c.GetEnabled(), kTrue16);
  EXPECT_EQ(c.GetFontColour(), 0u);
  EXPECT_EQ(host.Pictures(), (std::vector<P>{P::Normal, P::Normal}));
  EXPECT_EQ(c.Members().ButtonState, StateHighLight);
  // Pressed shows that the button still took the route from StateHighLight, although the face on
  // screen had been redrawn as Normal.
  c.GotFocus();
  EXPECT_EQ(host.Pictures().back(), P::Pressed);
}

TEST(ButtonDisabled, IgnoresMouseFocusAndTimerInEveryState) {
  // The events run one after another on the same button, so a state change caused by any of them
  // would show in the checks after the loop.
  const Ev events[] = {Ev::Move,  Ev::TickOut, Ev::Focus, Ev::Blur, Ev::Down1,
                       Ev::Down2, Ev::Up1,     Ev::Up2,   Ev::Up4};
  for (ButtonState state :
       {StateNone, StateNormal, StateHighLight, StateSelected, StateHighLightSelect}) {
    RecordingHost host;
    Command c(host);
    Prepare(c, state, false);
    host.Clear();
    // Disabling draws the Disable face at once. The host is cleared after that check, so the
    // events that follow must add nothing.
    c.SetEnabled(kFalse16);
    EXPECT_EQ(host.Pictures(), std::vector<P>{P::Disable});
    EXPECT_FALSE(c.Label().enabled);
    host.Clear();
    for (Ev ev : events) Fire(c, ev);
    EXPECT_TRUE(host.faces.empty()) << int(state);
    EXPECT_EQ(host.clicks, 0);
    // The state is kept, not reset: a button disabled while hovered is still in StateHighLight.
    EXPECT_EQ(c.Members().ButtonState, state);
    // Resizing is no user input and still draws, with the Disable picture.
    c.Resize();
    EXPECT_EQ(host.Pictures(), std::vector<P>{P::Disable});

    host.Clear();
    // Enabling draws the Normal picture whatever the state is. A selected button therefore shows
    // Normal until its next event, while its state is still StateSelected.
    c.SetEnabled(kTrue16);
    EXPECT_EQ(host.Pictures(), std::vector<P>{P::Normal});
    EXPECT_TRUE(c.Label().enabled);
    EXPECT_EQ(c.Members().ButtonState, state);
  }
}

}  // namespace
}  // namespace purunimo
