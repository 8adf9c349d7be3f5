// The terminal's life as one value, and the one function that changes it.
//
// The value lives in the record signal handlers read (restore.h); it is
// changed only by TerminalOwner::Handle, under the owner's output lock, with
// what Next says. A terminal read and drawn as lines goes through the same
// states (it has no modes of its own to put back); a pause is the
// program's, not the terminal's, and is not here.
//
//   Starting   not taken yet (or no terminal at all)
//   Ours       taken, the program in its foreground: drawn on and read
//   Stopping   being given back for a stop: the restore is under way
//   Stopped    given back for a stop; the modes to put back are read again
//              when the program is continued in the foreground
//   Background another job's, never given back by the program (a stop it
//              did not see, SIGSTOP, then bg): the saved modes stay
//   Ending     being given back for the end: the restore is under way
//   Ended      given back for the end: never taken again
//   Lost       the terminal hung up and SIGHUP is ignored
//
// Event against state; "-" keeps the state and does nothing. A restore
// (Stopping, Ending) is a state of its own so that an ending signal's
// handler, which takes no lock, sees one under way and finishes it.
//
//              Starting  Ours           Stopped        Background   Ending/Ended/Lost
//   Take       Ours:take -              -              -            -
//   SuspendKey -         Stopped:       -              -            -
//                        restore,stopjob
//   Stop       stop      Stopped:       stop           stop         - (Lost: stop)
//   (TSTP TTIN           restore,stop
//    TTOU)
//   Continue   -         Ours:take,     Ours:take      Ours:take,   -
//   foreground           redraw         afresh,redraw  redraw
//   Continue   -         Background:    stopjob        stopjob      -
//   background           stopjob
//   ReadRefused -        Background:    -              -            -
//                        stopjob
//   Frame      -         draw           -              -            -
//   Resize     -         resize         -              -            -
//   End        Ended     Ended:restore  Ended          Ended        - (Lost: Ended)
//   Lost       Lost      Lost:drop      Lost           Lost         -
//
// "take": raw mode from the saved modes, keypad-transmit mode, keys read;
// "afresh": the modes to put back read first, as the shell left them;
// "stopjob": the whole job stops (kill(0, ...)), as the terminal stops a job
// it sends the suspend character or a job that touches it from its
// background; "stop": the process alone stops, as it was sent; "drop":
// neither read nor drawn, nothing restored. The suspend key and the end come
// in the order their keys were typed (KeyQueue): a suspend key typed after
// the ENTER that ends the program comes after the end, and does nothing.
// Neither the suspend key nor a stop signal becomes an event when the stop
// would not hold (an orphaned job), nor the suspend key with SIGTSTP
// ignored at start or the program not the terminal's foreground job. Take
// comes only in the foreground: from the background, the mode change stops
// the process there, or, with SIGTTOU ignored, the program waits first.
#pragma once

namespace zavelo::platform {

enum class Life : int { Starting, Ours, Stopping, Stopped, Background, Ending, Ended, Lost };

enum class LifeEvent { Take, SuspendKey, Stop, ContinueForeground, ContinueBackground, ReadRefused, Frame, Resize, End, Lost };

enum class LifeAction {
  None,
  Take,            // raw mode from the saved modes, then read and draw
  TakeAfresh,      // the modes read again first, then as Take
  Draw,
  Resize,
  RestoreStopJob,  // restore, then the whole job stops
  RestoreStop,     // restore, then the process stops as the signal says
  Stop,            // the process stops as the signal says, nothing restored
  StopJob,         // the whole job stops, nothing restored
  Restore,         // the restore for the end
  Drop,            // the terminal is gone: neither read nor drawn
};

struct LifeStep {
  Life next;
  LifeAction action;
  // The state while the action runs, when it differs (a restore under way).
  Life during;
};

LifeStep Next(Life state, LifeEvent event);

// Whether the terminal's modes may be the program's raw ones now, so that an
// ending signal has something to put back.
inline bool MayBeRaw(Life state) { return state == Life::Ours || state == Life::Stopping || state == Life::Ending; }

}  // namespace zavelo::platform
