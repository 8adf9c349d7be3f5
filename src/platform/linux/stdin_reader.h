// Redirected standard input, read in blocks and handed out key by key.
#pragma once

#include <cerrno>
#include <cstddef>
#include <optional>

#include "platform/key.h"
#include "platform/redirected_input.h"

namespace zavelo::platform {

class StdinReader {
 public:
  // The next key if its bytes are there, without waiting; EndOfInput once
  // the input has ended, or with the error number once it cannot be read.
  std::optional<Key> Next();
  bool ended() const { return ended_; }
  void UseCharacterSet(CharacterSet set) { keys_.UseCharacterSet(set); }
  // Standard input was found closed: it cannot be read.
  void Closed() {
    ended_ = true;
    error_ = EBADF;
  }

 private:
  bool Fill();

  unsigned char buffer_[4096];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  int error_ = 0;
  RedirectedInput keys_;
};

}  // namespace zavelo::platform
