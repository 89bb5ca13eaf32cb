// Makes a read fail at every call and at every byte of a run, and a write
// fail at every call and at every byte of its output, and closing the output
// fail. A failed read must give the read-error message alone; a failed write
// or close must give status 1, and, when the output was the sorted list, the
// one message on standard error. Never is a partial list passed off as
// success, and what was written before a failed write is always a prefix of
// the whole output: nothing goes out after it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fault_streams.h"
#include "keysort.h"
#include "keyword_reader.h"
#include "keyword_sets.h"
#include "keyword_writer.h"
#include "messages.h"
#include "named_cases.h"
#include "pipeline.h"
#include "scratch_dir.h"
#include "typed_terminal.h"

namespace {

using ::PrintTo;

using namespace std::string_literals;

const std::string READ_ERROR_MESSAGE = read_error_message(PIPELINE_FILE_NAME);

// Several reads' worth of input, with comments, empty lines, NULs and a
// last line without a line feed.
std::string keywords(std::size_t count) {
  keyword_set_shape shape = long_list(count);
  shape.nul_cut_every = 101;
  shape.last_without_line_feed = true;
  const std::vector<std::string> lines = keyword_set(shape);
  std::string text = "# keywords\n\n";
  for (std::size_t i = 0; i < count; ++i) {
    text += lines[i];
    if (i % 17 == 0) text += "# comment " + std::to_string(i) + "\n\n";
  }
  return text;
}

pipeline_run run_from(byte_source& source) {
  return run_on_stream(open_source(source));
}

struct read_case {
  const char* name;
  std::string input;
};

class ReadFaults : public testing::TestWithParam<read_case> {};

TEST_P(ReadFaults, FailingAtEveryCallGivesTheReadError) {
  const std::string& input = GetParam().input;
  const pipeline_run undisturbed = run_pipeline(input);
  for (std::size_t chunk : {std::size_t{1}, std::size_t{100}, NO_FAULT}) {
    std::size_t call = 0;
    for (;; ++call) {
      byte_source source{.bytes = input, .chunk = chunk, .failing_call = call};
      const pipeline_run run = run_from(source);
      if (source.calls <= call) {
        EXPECT_EQ(run.status, undisturbed.status) << "chunk " << chunk;
        EXPECT_EQ(run.output, undisturbed.output) << "chunk " << chunk;
        break;
      }
      ASSERT_EQ(run.status, 1) << "chunk " << chunk << ", call " << call;
      ASSERT_EQ(run.output, READ_ERROR_MESSAGE)
          << "chunk " << chunk << ", call " << call;
    }
    std::printf(
        "%s: %zu read calls failed in turn, %s bytes per call\n",
        GetParam().name, call,
        chunk == NO_FAULT ? "any number of" : std::to_string(chunk).c_str());
  }
}

TEST_P(ReadFaults, FailingAtEveryByteGivesTheReadError) {
  const std::string& input = GetParam().input;
  for (std::size_t byte = 0; byte <= input.size(); ++byte) {
    byte_source source{.bytes = input, .failing_byte = byte};
    const pipeline_run run = run_from(source);
    ASSERT_EQ(run.status, 1) << "byte " << byte;
    ASSERT_EQ(run.output, READ_ERROR_MESSAGE) << "byte " << byte;
  }
  std::printf("%s: a read failed at each of %zu byte positions\n",
              GetParam().name, input.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadFaults,
                         testing::Values(read_case{"EmptyFile", ""},
                                         read_case{"OnlyComments",
                                                   "# one\n\n# two\n"},
                                         read_case{"Keywords", keywords(150)}),
                         case_name());

// A read that fails once, wherever it strikes, is a read error; and it is the
// last read, although the calls after it would go on handing out bytes, so
// that nothing read later (here a line too long) can replace that error.
TEST(ReaderFaults, AFailedReadEndsTheReading) {
  const std::string input =
      "alpha\nbeta\ngamma\ndelta\n" + std::string(64, 'k') + "\n";
  // Five bytes a call: the long line starts in the fifth.
  for (std::size_t call : {0, 1, 3}) {
    byte_source source{.bytes = input, .chunk = 5, .failing_call = call};
    std::FILE* stream = open_source(source);
    ASSERT_NE(stream, nullptr);
    const keyword_records records = read_keywords(stream);
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(records.status, read_status::read_error) << "call " << call;
    EXPECT_EQ(records.record_block, nullptr);
  }
}

// A read that hands out fewer bytes than it was asked for is no proof of the
// end: a pipe can do so and fail at its next read. Wherever such a failure
// strikes around the end of a read, one byte short of a whole one included,
// the run gives the read error, not the list read so far.
TEST(ReaderFaults, AShortReadThenAFailureGivesTheReadError) {
  const std::string input = keywords(3000);
  ASSERT_GT(input.size(), 2 * READ_BUFFER_SIZE + 1);
  for (std::size_t chunk : {std::size_t{4096}, NO_FAULT}) {
    for (std::size_t boundary : {READ_BUFFER_SIZE, 2 * READ_BUFFER_SIZE}) {
      for (std::size_t byte = boundary - 2; byte <= boundary + 1; ++byte) {
        byte_source source{
            .bytes = input, .chunk = chunk, .failing_byte = byte};
        const pipeline_run run = run_from(source);
        EXPECT_EQ(run.status, 1) << "chunk " << chunk << ", byte " << byte;
        EXPECT_EQ(run.output, READ_ERROR_MESSAGE)
            << "chunk " << chunk << ", byte " << byte;
      }
    }
  }
}

// On a terminal the user ends the input by typing the end-of-file key once,
// at the start of a line. A read after it would wait for more typing, so the
// first read that comes back short ends the input, and what the user typed
// after that key is left unread. (A third press ends a reader that asks
// again, so that such a reader fails the test rather than hanging it.)
TEST(ReaderFaults, OneEndOfFileEndsTypedInput) {
  const std::string end_of_file(1, END_OF_FILE_KEY);
  const typed_terminal terminal("beta\nalpha\n" + end_of_file +
                                "typed later\n" + end_of_file + end_of_file);
  if (!terminal.input()) GTEST_SKIP() << "no pseudo-terminal can be had here";
  const keyword_records records = read_keywords(terminal.input());
  ASSERT_EQ(records.status, read_status::ok);
  ASSERT_EQ(records.count, 2u);
  EXPECT_STREQ(records.record_block.get(), "beta\n");
  EXPECT_STREQ(records.record_block.get() + SLOT_SIZE, "alpha\n");
}

// Standard error, taken over while a run may write to it.
class captured_stderr {
 public:
  captured_stderr() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
    if (!file_ || std::fflush(stderr) != 0) std::abort();
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~captured_stderr() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    EXPECT_EQ(std::fclose(file_), 0);
  }
  captured_stderr(const captured_stderr&) = delete;
  captured_stderr& operator=(const captured_stderr&) = delete;

  std::string text() {
    EXPECT_EQ(std::fflush(stderr), 0);
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
  int saved_;
};

// A run of the tool as main makes it, on the command line `command_line`,
// into `sink`, with standard error taken over.
struct write_run {
  int status = -1;
  std::string err;
};

write_run run_into(byte_sink& sink, bool buffered,
                   const std::vector<std::string>& command_line) {
  std::FILE* output = open_sink(sink);
  if (!output) std::abort();
  if (!buffered && std::setvbuf(output, nullptr, _IONBF, 0) != 0) {
    std::abort();
  }
  std::vector<const char*> argv;
  argv.reserve(command_line.size());
  for (const std::string& argument : command_line) {
    argv.push_back(argument.c_str());
  }
  captured_stderr captured;
  write_run run;
  run.status = run_keysort(static_cast<int>(argv.size()), argv.data(), output);
  run.err = captured.text();
  // Whatever happened, the run has closed its output, once.
  EXPECT_EQ(sink.closes, 1);
  return run;
}

// The command line of a run, with the files it names made in `dir`.
using command_line_in =
    std::function<std::vector<std::string>(const scratch_dir& dir)>;

struct write_case {
  const char* name;
  command_line_in command_line;
  int status;            // of the undisturbed run
  bool reports_failure;  // a failed write of it is reported on stderr
};

// Every byte of a short output; of a long one, the bytes at and around each
// piece boundary and its two ends, where a writer goes wrong.
std::vector<std::size_t> failing_bytes(std::size_t size) {
  std::vector<std::size_t> bytes;
  for (std::size_t byte = 0; byte < size; ++byte) {
    const std::size_t from_boundary = std::min(
        byte % OUTPUT_PIECE_SIZE, OUTPUT_PIECE_SIZE - byte % OUTPUT_PIECE_SIZE);
    if (size < OUTPUT_PIECE_SIZE / 4 || from_boundary <= 2 || byte + 3 > size) {
      bytes.push_back(byte);
    }
  }
  return bytes;
}

class WriteFaults : public testing::TestWithParam<write_case> {
 protected:
  write_run run(byte_sink& sink, bool buffered) {
    return run_into(sink, buffered, command_line_);
  }

  // The undisturbed output, checked to come out whole a call at a time.
  std::string full_output() {
    byte_sink sink;
    const write_run undisturbed = run(sink, false);
    EXPECT_EQ(undisturbed.status, GetParam().status);
    EXPECT_EQ(undisturbed.err, "");
    return sink.written;
  }

  void expect_failed(const write_run& failed) {
    ASSERT_EQ(failed.status, 1);
    ASSERT_EQ(failed.err,
              GetParam().reports_failure ? write_error_message() : "");
  }

 private:
  const scratch_dir dir_;
  const std::vector<std::string> command_line_ = GetParam().command_line(dir_);
};

TEST_P(WriteFaults, FailingAtEveryByteGivesStatusOne) {
  const std::string full = full_output();
  for (bool buffered : {true, false}) {
    for (std::size_t byte : failing_bytes(full.size())) {
      byte_sink sink{.failing_byte = byte};
      const write_run failed = run(sink, buffered);
      ASSERT_NO_FATAL_FAILURE(expect_failed(failed)) << "byte " << byte;
      ASSERT_EQ(sink.written, full.substr(0, byte)) << "byte " << byte;
    }
  }
  std::printf(
      "%s: a write failed at each of %zu byte positions, buffered "
      "and unbuffered\n",
      GetParam().name, failing_bytes(full.size()).size());
}

TEST_P(WriteFaults, FailingAtEveryCallGivesStatusOne) {
  const std::string full = full_output();
  for (bool buffered : {true, false}) {
    std::size_t call = 0;
    for (;; ++call) {
      byte_sink sink{.failing_call = call};
      const write_run failed = run(sink, buffered);
      if (sink.calls <= call) {
        EXPECT_EQ(failed.status, GetParam().status);
        EXPECT_EQ(sink.written, full);
        break;
      }
      ASSERT_NO_FATAL_FAILURE(expect_failed(failed)) << "call " << call;
      // Only this call failed: had the run gone on writing, the output
      // would lack a piece in its middle.
      ASSERT_EQ(sink.written, full.substr(0, sink.written.size()))
          << "call " << call;
    }
    std::printf("%s: %zu write calls failed in turn (%s)\n", GetParam().name,
                call, buffered ? "buffered" : "unbuffered");
  }
}

// Every byte was taken, and only closing reports that they did not all reach
// the file: the run must not pass that off as success, even when there was
// nothing to write.
TEST_P(WriteFaults, FailingAtCloseGivesStatusOne) {
  const std::string full = full_output();
  for (bool buffered : {true, false}) {
    byte_sink sink{.failing_close = true};
    const write_run failed = run(sink, buffered);
    ASSERT_NO_FATAL_FAILURE(expect_failed(failed))
        << (buffered ? "buffered" : "unbuffered");
    EXPECT_EQ(sink.written, full);
  }
}

command_line_in sorting(std::string input) {
  return [input = std::move(input)](const scratch_dir& dir) {
    return std::vector<std::string>{"keysort",
                                    dir.write_file("keywords", input)};
  };
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaults,
    testing::Values(
        write_case{"SortedList", sorting(keywords(150)), 0, true},
        // Four pieces, the last one short, so that a write fails at the
        // first, in the middle and at the last.
        write_case{"SortedListOfFourPieces", sorting(keywords(4200)), 0, true},
        write_case{"EmptySortedList", sorting("# no keyword\n"), 0, true},
        write_case{"TooLongMessage", sorting(std::string(64, 'k')), 1, false},
        write_case{"UsageMessage",
                   [](const scratch_dir&) {
                     return std::vector<std::string>{"keysort"};
                   },
                   1, false},
        write_case{"OpenErrorMessage",
                   [](const scratch_dir& dir) {
                     return std::vector<std::string>{
                         "keysort", utf8_string(dir.path() / "missing")};
                   },
                   1, false}),
    case_name());

}  // namespace
