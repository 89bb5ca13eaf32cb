// Makes a read fail at every call and at every byte of a run, and a write
// fail at every call and at every byte of its output. A failed read must give
// the read-error message alone; a failed write must give status 1, and, when
// the output was the sorted list, the one message on standard error. Never is
// a partial list passed off as success.

#include "fault_streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "keysort.h"
#include "oracle.h"

namespace {

using namespace std::string_literals;

const std::string read_error_message =
    "Error: unable to read file \"keywords\"\n"
    "The file could not be read to its end, so nothing was sorted\n";
const std::string write_error_message =
    "Error: unable to write the sorted keywords\n";

// Several reads' worth of input, with comments, empty lines, a NUL and a
// last line without a line feed.
std::string keywords(int count) {
  std::string text = "# keywords\n\n";
  for (int i = 0; i < count; ++i) {
    text += "keyword " + std::to_string(i * 7919 % count) +
            " of a file long enough to span several buffers\n";
    if (i % 17 == 0) text += "# comment " + std::to_string(i) + "\n\n";
  }
  return text + "nul\0cut\nlast"s;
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
  for (std::size_t chunk : {std::size_t{1}, std::size_t{100}, no_fault}) {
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
      ASSERT_EQ(run.output, read_error_message)
          << "chunk " << chunk << ", call " << call;
    }
    std::printf("%s: %zu read calls failed in turn, %zu bytes per call\n",
                GetParam().name, call, chunk);
  }
}

TEST_P(ReadFaults, FailingAtEveryByteGivesTheReadError) {
  const std::string& input = GetParam().input;
  for (std::size_t byte = 0; byte <= input.size(); ++byte) {
    byte_source source{.bytes = input, .failing_byte = byte};
    const pipeline_run run = run_from(source);
    ASSERT_EQ(run.status, 1) << "byte " << byte;
    ASSERT_EQ(run.output, read_error_message) << "byte " << byte;
  }
  std::printf("%s: a read failed at each of %zu byte positions\n",
              GetParam().name, input.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaults,
    testing::Values(read_case{"EmptyFile", ""},
                    read_case{"OnlyComments", "# one\n\n# two\n"},
                    read_case{"Keywords", keywords(60)}),
    [](const auto& info) { return std::string(info.param.name); });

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

// What a run writes: the steps of a run of main up to finish_output.
using output_steps = std::function<int(std::FILE* output)>;

struct write_run {
  int status = -1;
  std::string err;
};

write_run run_into(byte_sink& sink, bool buffered, const output_steps& steps) {
  std::FILE* output = open_sink(sink);
  if (!output) std::abort();
  if (!buffered && std::setvbuf(output, nullptr, _IONBF, 0) != 0) {
    std::abort();
  }
  captured_stderr captured;
  write_run run;
  run.status = finish_output(output, steps(output));
  // After a failed write, closing fails too; finish_output has said so.
  static_cast<void>(std::fclose(output));
  run.err = captured.text();
  return run;
}

struct write_case {
  const char* name;
  output_steps steps;
  int status;            // of the undisturbed run
  bool reports_failure;  // a failed write of it is reported on stderr
};

class WriteFaults : public testing::TestWithParam<write_case> {
 protected:
  // The undisturbed output, checked to come out whole a call at a time.
  std::string full_output() {
    byte_sink sink;
    const write_run run = run_into(sink, false, GetParam().steps);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, "");
    return sink.written;
  }

  void expect_failed(const write_run& run) {
    ASSERT_EQ(run.status, 1);
    ASSERT_EQ(run.err, GetParam().reports_failure ? write_error_message : "");
  }
};

TEST_P(WriteFaults, FailingAtEveryByteGivesStatusOne) {
  const std::string full = full_output();
  for (bool buffered : {true, false}) {
    for (std::size_t byte = 0; byte < full.size(); ++byte) {
      byte_sink sink{.failing_byte = byte};
      const write_run run = run_into(sink, buffered, GetParam().steps);
      ASSERT_NO_FATAL_FAILURE(expect_failed(run)) << "byte " << byte;
      ASSERT_EQ(sink.written, full.substr(0, byte)) << "byte " << byte;
    }
  }
  std::printf(
      "%s: a write failed at each of %zu byte positions, buffered "
      "and unbuffered\n",
      GetParam().name, full.size());
}

TEST_P(WriteFaults, FailingAtEveryCallGivesStatusOne) {
  const std::string full = full_output();
  for (bool buffered : {true, false}) {
    std::size_t call = 0;
    for (;; ++call) {
      byte_sink sink{.failing_call = call};
      const write_run run = run_into(sink, buffered, GetParam().steps);
      if (sink.calls <= call) {
        EXPECT_EQ(run.status, GetParam().status);
        EXPECT_EQ(sink.written, full);
        break;
      }
      ASSERT_NO_FATAL_FAILURE(expect_failed(run)) << "call " << call;
    }
    std::printf("%s: %zu write calls failed in turn (%s)\n", GetParam().name,
                call, buffered ? "buffered" : "unbuffered");
  }
}

// Sorts `input` as a file named "keywords".
output_steps sorting(std::string input) {
  return [input = std::move(input)](std::FILE* output) {
    return sort_keywords_file(
        fmemopen(const_cast<char*>(input.data()), input.size(), "r"),
        pipeline_file_name, output);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaults,
    testing::Values(
        // More than one buffer of output, so that writes fail during the
        // sort as well as in the final flush.
        write_case{"SortedList", sorting(keywords(150)), 0, true},
        write_case{"TooLongMessage", sorting(std::string(64, 'k')), 1, false},
        write_case{
            "UsageMessage",
            [](std::FILE* output) { return report_usage(output, "keysort"); },
            1, false},
        write_case{"OpenErrorMessage",
                   [](std::FILE* output) {
                     return report_open_error(output, "keywords");
                   },
                   1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
