/*
 * Checks the terminal's life cycle as plain data: a state and an event go into Next, and the step
 * it returns is compared with a row written out by hand. A second table checks which of those
 * states MayBeRaw counts as possibly raw. The two belong together, since the states Next reports
 * during a restore must be ones MayBeRaw accepts. Every row names its own starting state, so none
 * builds on the result of another.
 */
#include "platform/linux/terminal_life.h"

#include <gtest/gtest.h>

namespace zavelo::platform {
namespace {

// The state passes through two values in a step: during holds while the action is carried out,
// next once it is done. They differ only in the rows whose action restores: Ours with End gives
// Ending, then Ended.
struct StepCase {
  // Printed when a check fails. Some texts carry on from the row before ("nor does a stop
  // signal"), so moving a row may mean rewording it.
  const char* why;
  Life state;
  LifeEvent event;
  Life during;
  Life next;
  // Depends on the state as well as the event: ContinueForeground gives TakeAfresh from Stopped,
  // Take from Background or Ours, and None from Lost or Ended.
  LifeAction action;
};

// The transitions whose getting wrong was a fault once: the order of the
// restore and the stop, whose stop it is, which modes come back, and what
// the end leaves alone.
constexpr StepCase kCases[] = {
    {"the suspend key restores, a restore under way shows, then the job stops", Life::Ours, LifeEvent::SuspendKey,
     Life::Stopping, Life::Stopped, LifeAction::RestoreStopJob},
    {"a stop signal stops the process as sent", Life::Ours, LifeEvent::Stop, Life::Stopping, Life::Stopped,
     LifeAction::RestoreStop},
    {"the suspend key after the end does nothing", Life::Ended, LifeEvent::SuspendKey, Life::Ended, Life::Ended,
     LifeAction::None},
    {"nor does a stop signal", Life::Ended, LifeEvent::Stop, Life::Ended, Life::Ended, LifeAction::None},
    {"the end's restore shows while under way", Life::Ours, LifeEvent::End, Life::Ending, Life::Ended,
     LifeAction::Restore},
    {"a continue in the background stops the job again", Life::Stopped, LifeEvent::ContinueBackground,
     Life::Stopped, Life::Stopped, LifeAction::StopJob},
    {"also when the stop was not seen", Life::Ours, LifeEvent::ContinueBackground, Life::Background,
     Life::Background, LifeAction::StopJob},
    {"a read refused in the background gives the terminal up unrestored", Life::Ours, LifeEvent::ReadRefused,
     Life::Background, Life::Background, LifeAction::StopJob},
    {"after its own stop the modes to put back are read again", Life::Stopped, LifeEvent::ContinueForeground,
     Life::Ours, Life::Ours, LifeAction::TakeAfresh},
    {"after a stop it did not restore they are kept", Life::Background, LifeEvent::ContinueForeground, Life::Ours,
     Life::Ours, LifeAction::Take},
    {"a continue while running takes raw mode again", Life::Ours, LifeEvent::ContinueForeground, Life::Ours,
     Life::Ours, LifeAction::Take},
    {"a frame is drawn only while the terminal is the program's", Life::Stopped, LifeEvent::Frame, Life::Stopped,
     Life::Stopped, LifeAction::None},
    {"a stop while stopped stops again", Life::Stopped, LifeEvent::Stop, Life::Stopped, Life::Stopped,
     LifeAction::Stop},
    {"the end while stopped restores nothing", Life::Background, LifeEvent::End, Life::Ended, Life::Ended,
     LifeAction::None},
    {"a lost terminal is neither read nor drawn", Life::Ours, LifeEvent::Lost, Life::Lost, Life::Lost,
     LifeAction::Drop},
    {"nor taken again", Life::Lost, LifeEvent::ContinueForeground, Life::Lost, Life::Lost, LifeAction::None},
    {"nothing is taken again after the end", Life::Ended, LifeEvent::ContinueForeground, Life::Ended, Life::Ended,
     LifeAction::None},
};

TEST(TerminalLifeTest, Transitions) {
  for (const StepCase& c : kCases) {
    LifeStep step = Next(c.state, c.event);
    // EXPECT rather than ASSERT, so one wrong field hides neither the other two nor the later
    // rows.
    EXPECT_EQ(step.during, c.during) << c.why;
    EXPECT_EQ(step.next, c.next) << c.why;
    EXPECT_EQ(step.action, c.action) << c.why;
  }
}

// An ending signal's handler restores exactly while the modes may be raw:
// also while a restore is under way, never once the terminal is given back.
TEST(TerminalLifeTest, MayBeRawWhileTakenOrBeingGivenBack) {
  // A state added to Life goes unchecked here until it gets a row.
  struct {
    Life state;
    bool raw;
  } cases[] = {{Life::Starting, false}, {Life::Ours, true},  {Life::Stopping, true}, {Life::Stopped, false},
               {Life::Background, false}, {Life::Ending, true}, {Life::Ended, false},  {Life::Lost, false}};
  // These rows have no text, so a failure is identified by the state's number.
  for (auto c : cases) EXPECT_EQ(MayBeRaw(c.state), c.raw) << static_cast<int>(c.state);
}

}  // namespace
}  // namespace zavelo::platform
