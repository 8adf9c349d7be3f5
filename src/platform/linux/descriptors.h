// Standard input, output and error as the program found them. One found
// closed is held by /dev/null, so that nothing the program opens later lands
// on it, and is remembered as closed, so that writing to it fails as a write
// to a closed descriptor does.
#pragma once

namespace zavelo::platform {

class StandardDescriptors {
 public:
  // Returns the error of a /dev/null that could not be opened, or 0.
  int Take();
  bool closed(int fd) const { return fd >= 0 && fd <= 2 && closed_[fd]; }

 private:
  bool closed_[3] = {false, false, false};
};

}  // namespace zavelo::platform
