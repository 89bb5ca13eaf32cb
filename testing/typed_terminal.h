// A terminal that a user has typed on, for the tests of what a reader makes
// of interactive input: a pseudo-terminal in the line mode of a shell's
// terminal, with `typed` queued on it as keystrokes, each END_OF_FILE_KEY
// among them a press of the key that ends the input. A read there hands out
// at most one typed line, and a press of that key at the start of a line
// makes one read come back with nothing; the reads after it go on with what
// was typed next, so a reader that asks again would wait for more typing.
//
// Out:   input() is the end of the terminal that a program reads, as an
//        unbuffered stream, as the tool opens its input.
// Owns:  the typed_terminal owns both ends and closes them when it goes.
// Fails: input() is null where no pseudo-terminal can be had, as in some
//        containers. `typed` must be a few short lines: the terminal holds
//        only some 4 KiB that no read has taken.

#ifndef KEYSORT_TESTING_TYPED_TERMINAL_H_
#define KEYSORT_TESTING_TYPED_TERMINAL_H_

#include <cstdio>
#include <string_view>

// The end-of-file key of a terminal, Ctrl-D, as it is typed.
inline constexpr char END_OF_FILE_KEY = '\x04';

class typed_terminal {
 public:
  explicit typed_terminal(std::string_view typed);
  ~typed_terminal();
  typed_terminal(const typed_terminal&) = delete;
  typed_terminal& operator=(const typed_terminal&) = delete;

  std::FILE* input() const { return input_; }

 private:
  int controller_ = -1;
  std::FILE* input_ = nullptr;
};

#endif  // KEYSORT_TESTING_TYPED_TERMINAL_H_
