/*
 * Keys reach the program through queue_ from three sources: those typed ahead, delivered once the
 * watcher is installed; one burst at each wait; and triggers fired by a row change. Redirected
 * input bypasses the queue and is decoded byte by byte from stdin_. Output gathers in members that
 * tests read back, and a wait with no burst left ends the script by exception.
 */
#include "platform/scripted/scripted_platform.h"

#include "printing/device_fault.h"

namespace zavelo::platform {

std::vector<Key> KeysFor(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) {
    keys.push_back(c == '\r' || c == '\n' ? Key{KeyCode::Enter} : CharKey(c));
  }
  return keys;
}

ScriptedPlatform::ScriptedPlatform(ScriptedOptions options)
    : options_(options), queue_(options.stdinIsConsole) {
  screen_.SetObserver(this);
}

void ScriptedPlatform::Type(std::string_view text) { bursts_.push_back(KeysFor(text)); }

void ScriptedPlatform::Press(std::vector<Key> keys) { bursts_.push_back(std::move(keys)); }

void ScriptedPlatform::TypeAhead(std::string_view text) {
  std::vector<Key> keys = KeysFor(text);
  typedAhead_.insert(typedAhead_.end(), keys.begin(), keys.end());
}

void ScriptedPlatform::WhenShown(std::string_view text, std::vector<Key> keys) {
  triggers_.push_back({std::string(text), std::move(keys)});
}

ScreenShot ScriptedPlatform::Shot() const {
  ScreenShot shot{{}, screen_.cursorRow(), screen_.cursorColumn(), screen_.cursorVisible()};
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    std::string_view text = screen_.Row(row);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the row becomes an empty
    // string.
    shot.rows.emplace_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  return shot;
}

void ScriptedPlatform::Beep() {
  ++beeps_;
  if (!options_.stdoutIsConsole) stdout_ += '\a';
}

PrinterResult ScriptedPlatform::StartPrintJob() {
  jobs_.emplace_back();
  return {};
}

// Bytes written while no job is open go to the printer only, so that tests
// comparing the jobs with all that was printed see them.
PrinterResult ScriptedPlatform::WritePrinter(std::string_view bytes) {
  // OpenPrinter returns nothing, so a scripted open failure surfaces here, ahead of a write
  // failure, and no bytes are kept.
  if (printerOpenError_ != 0) return printing::PrinterResultFromErrno(printerOpenError_);
  if (printerWriteError_ != 0) return printing::PrinterResultFromErrno(printerWriteError_);
  printer_ += bytes;
  if (!jobs_.empty() && !jobs_.back().ended) jobs_.back().text += bytes;
  return {};
}

PrinterResult ScriptedPlatform::EndPrintJob(std::string_view subject) {
  if (!jobs_.empty()) {
    jobs_.back().subject = subject;
    jobs_.back().ended = true;
  }
  return {};
}

void ScriptedPlatform::InstallWatcher(KeyWatcher& watcher) {
  queue_.Install(watcher);
  watcherInstalled_ = true;
  // The watcher must be in place first, so that it sees these keys as they arrive.
  Deliver(typedAhead_);
  typedAhead_.clear();
}

std::optional<Key> ScriptedPlatform::TakeKey() {
  if (options_.stdinIsConsole) return queue_.Take();
  while (stdinRead_ < stdin_.size()) {
    auto byte = static_cast<unsigned char>(stdin_[stdinRead_++]);
    if (std::optional<Key> key = stdinKeys_.Feed(byte)) return key;
  }
  return Key{KeyCode::EndOfInput, stdinError_};
}

void ScriptedPlatform::WaitForInput() {
  // Recorded before the check below, so the final screen is in waits_ even when the script has run
  // out.
  waits_.push_back(Shot());
  if (bursts_.empty()) throw ScriptExhausted{};
  std::vector<Key> burst = std::move(bursts_.front());
  bursts_.pop_front();
  Deliver(burst);
}

void ScriptedPlatform::Deliver(const std::vector<Key>& keys) {
  for (Key key : keys) queue_.Arrive(key);
}

void ScriptedPlatform::RowChanged() {
  for (auto trigger = triggers_.begin(); trigger != triggers_.end(); ++trigger) {
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      if (screen_.Row(row).find(trigger->text) == std::string_view::npos) continue;
      // The keys are moved out first because erase destroys the trigger, and it is erased before
      // delivery so that it fires once. Erasing also invalidates the iterator, hence the return;
      // other matching triggers wait for the next row change.
      std::vector<Key> keys = std::move(trigger->keys);
      triggers_.erase(trigger);
      Deliver(keys);
      return;
    }
  }
}

int ScriptedPlatform::Close(int status) {
  ended_ = true;
  return status;
}

}  // namespace zavelo::platform
