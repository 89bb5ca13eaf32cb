#include "typed_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The end of the terminal that `controller` drives, in line mode with the
// usual end-of-file key and without echo, so that what is typed is queued
// as input alone; -1 when it cannot be had.
int open_terminal(int controller) {
  if (grantpt(controller) != 0 || unlockpt(controller) != 0) return -1;
  const char* const name = ptsname(controller);
  if (!name) return -1;
  const int terminal = open(name, O_RDWR | O_NOCTTY);
  if (terminal < 0) return -1;
  termios settings{};
  if (tcgetattr(terminal, &settings) == 0) {
    settings.c_lflag |= ICANON;
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    settings.c_cc[VEOF] = END_OF_FILE_KEY;
    if (tcsetattr(terminal, TCSANOW, &settings) == 0) return terminal;
  }
  close(terminal);
  return -1;
}

}  // namespace

typed_terminal::typed_terminal(std::string_view typed)
    : controller_(posix_openpt(O_RDWR | O_NOCTTY)) {
  if (controller_ < 0) return;
  const int terminal = open_terminal(controller_);
  if (terminal < 0) return;
  input_ = fdopen(terminal, "r");
  if (!input_) {
    close(terminal);
    return;
  }
  // Typed in full, or the test would read less than it says; a reader waits
  // at its read for what the terminal has not yet taken up.
  if (std::setvbuf(input_, nullptr, _IONBF, 0) != 0 ||
      write(controller_, typed.data(), typed.size()) !=
          static_cast<ssize_t>(typed.size())) {
    std::abort();
  }
}

typed_terminal::~typed_terminal() {
  if (input_) static_cast<void>(std::fclose(input_));
  if (controller_ >= 0) close(controller_);
}
