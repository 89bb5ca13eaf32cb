// What keysort.exe does that only Windows makes it do: the keywords file is
// read as a text stream (CR LF as LF, a disk file ending at its first 0x1A
// byte), a file can be held open by another process without sharing, and a
// pipe without a reader refuses a write. That standard output and standard
// error write each line feed as CR LF the tests of every platform see, in
// end_to_end_test.cc.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "byte_order_marks.h"
#include "keysort_process.h"
#include "keyword_sets.h"
#include "messages.h"
#include "named_cases.h"
#include "scratch_dir.h"
#include "too_long_cases.h"

namespace {

using namespace std::string_literals;
using ::PrintTo;

// Runs keysort on a file holding `input`.
run_result run_on(const scratch_dir& scratch, const std::string& input,
                  output_target output = output_target::captured) {
  return run_keysort(
      {.args = {scratch.write_file("keywords", input)}, .output = output},
      scratch.path());
}

// A comment line that takes up the first `size` bytes of a file, its CR LF
// included, so that what follows it starts at byte `size`.
std::string comment_of_size(std::size_t size) {
  std::string comment(size - 2, 'c');
  comment.front() = '#';
  return comment + "\r\n";
}

// The byte that ends a text file, Ctrl-Z.
const std::string CTRL_Z = "\x1a";

struct text_case {
  const char* name;
  std::string input;
  std::string output;  // one line feed per line end, as in sort_cases.h
};

class TextStream : public testing::TestWithParam<text_case> {};

TEST_P(TextStream, ReadsTheFileAsText) {
  const scratch_dir scratch;
  const run_result result = run_on(scratch, GetParam().input);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, as_written(GetParam().output));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TextStream,
    testing::Values(
        text_case{"CarriageReturnLineFeedReadsAsLineFeed", "b\r\na\r\n# c\r\n",
                  "a\nb\n"},
        text_case{"LineOfOnlyCarriageReturnLineFeedIsEmpty",
                  "b\r\n\r\n\r\na\r\n", "a\nb\n"},
        text_case{"LoneCarriageReturnStaysInItsKeyword", "b\ra\r\nb\r\n",
                  "b\nb\ra\n"},
        text_case{"CarriageReturnBeforeCarriageReturnLineFeedStays",
                  "k\r\r\nk\r\n", "k\nk\r\n"},
        text_case{"CarriageReturnEndingTheFileStays", "b\r\na\r", "a\r\nb\n"},
        // The run-time library reads the file in blocks of 4096 bytes and
        // must look past the end of one to see that a CR is followed by LF.
        text_case{"CarriageReturnLineFeedAcrossTheRuntimesBlock",
                  comment_of_size(4096 - 12) + "keyword one\r\nb\r\n",
                  "b\nkeyword one\n"},
        text_case{"CtrlZEndsTheFile", "b\r\na\r\n" + CTRL_Z + "c\r\n",
                  "a\nb\n"},
        text_case{"CtrlZEndsTheFileInsideAKeyword",
                  "c\r\nab" + CTRL_Z + "cd\r\na\r\n", "ab\nc\n"},
        text_case{"CtrlZEndsTheFileInsideAComment",
                  "b\r\n# c" + CTRL_Z + "\r\na\r\n", "b\n"},
        text_case{"CtrlZFirstLeavesNothing", CTRL_Z + "b\r\na\r\n", ""},
        text_case{"CtrlZAfterTheRuntimesFirstBlock",
                  comment_of_size(4096) + "b\r\na\r\n" + CTRL_Z + "c\r\n",
                  "a\nb\n"},
        text_case{"SixtyTwoBytesAndCarriageReturnLineFeedFit",
                  std::string(62, 'k') + "\r\na\r\n",
                  "a\n" + std::string(62, 'k') + "\n"},
        // Notepad's UTF-8 until 2019: the mark, then lines with CR LF.
        text_case{"Utf8MarkBeforeCarriageReturnLineFeeds",
                  UTF8_MARK + "pear\r\napple\r\nzebra\r\n",
                  "apple\npear\nzebra\n"},
        text_case{"Utf8MarkBeforeALineOfOnlyCarriageReturnLineFeed",
                  UTF8_MARK + "\r\nb\r\na\r\n", "a\nb\n"},
        text_case{"Utf8MarkBeforeSixtyTwoBytesAndCarriageReturnLineFeed",
                  UTF8_MARK + std::string(62, 'k') + "\r\na\r\n",
                  "a\n" + std::string(62, 'k') + "\n"},
        text_case{"CtrlZAfterAUtf8MarkLeavesNothing",
                  UTF8_MARK + CTRL_Z + "b\r\n", ""},
        text_case{"Utf8MarkAfterCarriageReturnLineFeedIsKept",
                  "b\r\n" + UTF8_MARK + "a\r\n", "b\n" + UTF8_MARK + "a\n"}),
    case_name());

// The text stream ends the file at a 0x1A byte and reads CR LF as LF, but
// only after the two bytes of the mark, which alone decide.
TEST(Windows, Utf16FileIsRefusedWhateverFollowsItsMark) {
  for (const std::string& input :
       {"\xFF\xFE" + CTRL_Z + "\0b\0"s, "\xFE\xFF\r\n\r\n"s,
        "\xFF\xFE\r\n"s + CTRL_Z}) {
    const scratch_dir scratch;
    const std::string name = scratch.write_file("keywords", input);
    const run_result result = run_keysort({.args = {name}}, scratch.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, as_written(utf16_message(name)));
    EXPECT_EQ(result.err, "");
  }
}

// A Ctrl-Z ends the file wherever it lies, at or past the ends of the
// reader's reads and of the runtime's 4 KiB blocks; the keyword it cuts short
// is kept as a last line without its line feed. Twenty blocks follow it, each
// with a keyword that would sort last were any of them read.
class CtrlZ : public testing::TestWithParam<std::size_t> {};

TEST_P(CtrlZ, EndsTheFileAtItsOffset) {
  const std::size_t offset = GetParam();
  const std::string head = "b\r\na\r\n";
  const std::string cut = "cut";
  std::string input =
      head + comment_of_size(offset - head.size() - cut.size()) + cut;
  ASSERT_EQ(input.size(), offset);
  input += CTRL_Z + "off\r\n";
  for (int block = 0; block < 20; ++block) {
    input += comment_of_size(4096 - 4) + "zz\r\n";
  }
  const scratch_dir scratch;
  const run_result result = run_on(scratch, input);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, as_written("a\nb\ncut"));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Windows, CtrlZ,
                         testing::Values(255, 256, 257, 1'000, 4'095, 4'096,
                                         4'097, 5'000, 3 * 4'096 + 300, 20'000,
                                         65'537),
                         [](const auto& info) {
                           return "At" + std::to_string(info.param);
                         });

class TooLongAsText : public testing::TestWithParam<too_long_case> {};

TEST_P(TooLongAsText, NamesTheLineCountedByLineFeeds) {
  const scratch_dir scratch;
  const std::string name = scratch.write_file("keywords", GetParam().input);
  const run_result result = run_keysort({.args = {name}}, scratch.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            as_written(too_long_message(GetParam().line_number, name)));
  EXPECT_EQ(result.err, "");
}

// The reader's cases, each line ended by CR LF: read as they are on disk,
// the lines of 62 bytes that fit would be too long.
INSTANTIATE_TEST_SUITE_P(Windows, TooLongAsText,
                         testing::ValuesIn(too_long_cases("\r\n")),
                         case_name());

// A CR that no line feed follows is a byte of its line, and ends none.
INSTANTIATE_TEST_SUITE_P(
    WindowsCarriageReturns, TooLongAsText,
    testing::Values(too_long_case{"LoneCarriageReturnCounts",
                                  "a\r\n" + std::string(62, 'k') + "\r\r\n", 2},
                    too_long_case{"LoneCarriageReturnsEndNoLine",
                                  "a\rb\rc\r\n" + std::string(64, 'k'), 2}),
    case_name());

// keysort.exe's manifest makes its code page UTF-8, so that the runtime hands
// it a file name in any script whole, and the message names a missing one as
// it was given. In an ANSI code page such as 1252 these names would arrive
// with question marks for the letters it lacks, and é as one byte.
struct file_name_case {
  const char* name;
  const char* file_name;  // in UTF-8
};

class FileName : public testing::TestWithParam<file_name_case> {};

TEST_P(FileName, OpensInAnyScriptAndIsNamedAsGiven) {
  const scratch_dir scratch;
  const std::string name =
      scratch.write_file(GetParam().file_name, "b\r\na\r\n");
  const run_result sorted = run_keysort({.args = {name}}, scratch.path());
  EXPECT_EQ(sorted.status, 0);
  EXPECT_EQ(sorted.out, as_written("a\nb\n"));
  EXPECT_EQ(sorted.err, "");

  const std::string missing =
      utf8_string(scratch.path()) + "\\missing " + GetParam().file_name;
  const run_result result = run_keysort({.args = {missing}}, scratch.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, as_written(open_error_message(missing)));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FileName,
    testing::Values(file_name_case{"Cyrillic", "ключи.txt"},
                    file_name_case{"Chinese", "鍵.txt"},
                    file_name_case{"Emoji", "🔑 keys.txt"},
                    file_name_case{"AccentsOfTheAnsiCodePage", "résumé.txt"}),
    case_name());

// A file that the test holds open, as another program would, with the
// access and the sharing given: with none, no other process may open it,
// for reading or anything else, while the test keeps the handle.
class held_file {
 public:
  explicit held_file(const std::string& name, DWORD access = GENERIC_READ,
                     DWORD sharing = 0)
      : handle_(CreateFileA(name.c_str(), access, sharing, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << name;
  }
  ~held_file() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  held_file(const held_file&) = delete;
  held_file& operator=(const held_file&) = delete;

 private:
  HANDLE handle_;
};

TEST(Windows, UnopenableFilesGiveTheOpenError) {
  const scratch_dir scratch;
  const std::string held = scratch.write_file("held", "b\r\na\r\n");
  const held_file holder(held);
  for (const std::string& name :
       {held, scratch.path().string() + "\\",
        // Neither expanded as a pattern nor taken apart at its blanks.
        "*"s, "no such dir\\%s \"quoted\" *.txt"s}) {
    const run_result result = run_keysort({.args = {name}}, scratch.path());
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.out, as_written(open_error_message(name)));
    EXPECT_EQ(result.err, "");
  }
}

// Only a program that holds the file open without sharing it for reading
// keeps keysort from reading it; one that shares it, reading or writing it
// itself, does not.
struct held_file_case {
  const char* name;
  DWORD access;
  DWORD sharing;
  bool opens;
};

class HeldFile : public testing::TestWithParam<held_file_case> {};

TEST_P(HeldFile, OpensWhereItIsSharedForReading) {
  const scratch_dir scratch;
  const std::string name = scratch.write_file("held", "b\r\na\r\n");
  const held_file holder(name, GetParam().access, GetParam().sharing);
  const run_result result = run_keysort({.args = {name}}, scratch.path());
  EXPECT_EQ(result.status, GetParam().opens ? 0 : 1);
  EXPECT_EQ(result.out,
            as_written(GetParam().opens ? "a\nb\n" : open_error_message(name)));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HeldFile,
    testing::Values(
        held_file_case{"ReadWithoutSharing", GENERIC_READ, 0, false},
        held_file_case{"WrittenWithoutSharing", GENERIC_WRITE, 0, false},
        held_file_case{"ReadAndSharedForWritingAlone", GENERIC_READ,
                       FILE_SHARE_WRITE, false},
        held_file_case{"ReadAndSharedForReading", GENERIC_READ, FILE_SHARE_READ,
                       true},
        held_file_case{"WrittenAndSharedForReading", GENERIC_WRITE,
                       FILE_SHARE_READ, true},
        held_file_case{"SharedForAll", GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       true}),
    case_name());

// By Windows' documentation NUL, CON, AUX, PRN, COM1-9 and LPT1-9 name
// devices, in any case and with any extension, and a file of such a name
// is reached only by its full path behind \\?\, which Windows takes as it
// stands. Only NUL is run: the console and the ports wait for input
// wherever the machine has them, and a case that waits would stall the
// suite.
enum class device_argument {
  bare,       // the name alone, where the test runs and no such file is
  in_folder,  // the full path of the file made in the scratch folder
  verbatim,   // that path behind the prefix \\?\ that Windows does not parse
};

struct device_name_case {
  const char* name;
  const char* file_name;  // a real file, made in the scratch folder
  device_argument argument;
  bool reads_the_file;
};

// A file whose name is a device's, made and removed by its full path
// behind \\?\, as the standard library's calls would reach the device.
class device_named_file {
 public:
  device_named_file(const scratch_dir& scratch, const char* name,
                    const std::string& bytes)
      : path_(L"\\\\?\\" + (scratch.path() / name).wstring()) {
    const HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                          &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    CloseHandle(file);
  }
  ~device_named_file() { DeleteFileW(path_.c_str()); }
  device_named_file(const device_named_file&) = delete;
  device_named_file& operator=(const device_named_file&) = delete;

 private:
  std::wstring path_;
};

class DeviceName : public testing::TestWithParam<device_name_case> {};

TEST_P(DeviceName, IsTheDeviceButBehindTheVerbatimPrefix) {
  const scratch_dir scratch;
  const device_named_file file(scratch, GetParam().file_name, "b\r\na\r\n");
  const std::string in_folder =
      utf8_string(scratch.path()) + "\\" + GetParam().file_name;
  std::string argument;
  switch (GetParam().argument) {
    case device_argument::bare:
      argument = GetParam().file_name;
      break;
    case device_argument::in_folder:
      argument = in_folder;
      break;
    case device_argument::verbatim:
      argument = "\\\\?\\" + in_folder;
      break;
  }
  const run_result result = run_keysort({.args = {argument}}, scratch.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, GetParam().reads_the_file ? as_written("a\nb\n") : "");
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DeviceName,
    testing::Values(
        device_name_case{"Nul", "NUL", device_argument::bare, false},
        device_name_case{"NulWithAnExtension", "nul.txt", device_argument::bare,
                         false},
        device_name_case{"NulInAFolder", "NUL", device_argument::in_folder,
                         false},
        device_name_case{"NulWithAnExtensionInAFolder", "nul.txt",
                         device_argument::in_folder, false},
        device_name_case{"NulInAnyCaseWithExtensions", "nUl.Tar.GZ",
                         device_argument::in_folder, false},
        device_name_case{"NulBehindTheVerbatimPrefixIsTheFile", "nul.txt",
                         device_argument::verbatim, true},
        // Never the console: behind the prefix the name is only a file's.
        device_name_case{"ConBehindTheVerbatimPrefixIsTheFile", "con.txt",
                         device_argument::verbatim, true}),
    case_name());

// Windows has no SIGPIPE: a pipe whose reader has gone refuses the write,
// and the run fails as with any other failed write. The list is far more
// than the pipe holds, so that the run is still writing when the reader
// goes.
TEST(Windows, PipeWithoutReaderIsAFailedWrite) {
  const scratch_dir scratch;
  const run_result result =
      run_on(scratch, keywords_file_of(keyword_set(long_list(2'000)), "\r\n"),
             output_target::reader_gone);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, as_written(write_error_message()));
}

}  // namespace
