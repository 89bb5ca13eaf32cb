// Starts keysort.exe with CreateProcess and redirected standard handles.
//
// The child inherits the handles that are made inheritable here and nothing
// else of the test's: a pipe's read end stays the test's alone, so that
// closing it leaves the pipe without a reader. The tests of a program run one
// after another, so no other run's handles are inheritable at the time.

#include <gtest/gtest.h>
#include <windows.h>

#include "keysort_process.h"
#include "scratch_dir.h"

namespace {

// Closes a handle when it goes out of scope.
class owned_handle {
 public:
  owned_handle() = default;
  explicit owned_handle(HANDLE handle)
      : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  owned_handle(owned_handle&& other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
  }
  owned_handle& operator=(owned_handle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  ~owned_handle() { reset(); }

  HANDLE get() const { return handle_; }
  void reset() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

SECURITY_ATTRIBUTES inheritable() {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.bInheritHandle = TRUE;
  return attributes;
}

owned_handle open_inheritable(const std::filesystem::path& path, DWORD access,
                              DWORD disposition) {
  SECURITY_ATTRIBUTES attributes = inheritable();
  return owned_handle(
      CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &attributes, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// One argument as the C runtime's command-line parser takes it back apart:
// quoted when it is empty or holds a blank or a quote; inside the quotes a
// quote is escaped with a backslash, and so are the backslashes before a
// quote or before the closing quote.
std::string quoted(const std::string& argument) {
  if (!argument.empty() &&
      argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string result = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = 2 * backslashes + 1;
    result.append(backslashes, '\\');
    backslashes = 0;
    result += c;
  }
  result.append(2 * backslashes, '\\');
  return result + '"';
}

std::string command_line(const std::string& program,
                         const std::vector<std::string>& args) {
  // The runtime takes the program's name up to the first blank, or between
  // quotes, and unescaped: a quote cannot be part of it.
  const bool blank = program.find_first_of(" \t") != std::string::npos;
  std::string line;
  if (blank) line += '"';
  line += program;
  if (blank) line += '"';
  for (const std::string& arg : args) {
    line += ' ';
    line += quoted(arg);
  }
  return line;
}

// The test's strings are UTF-8, and the wide calls take them whatever the
// test's own code page.
std::wstring wide(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  std::wstring text(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(),
                      static_cast<int>(text.size()));
  return text;
}

// Reads a few bytes, so that the child is known to be writing, then closes
// the pipe's only read end.
void read_a_little_and_close(owned_handle& reader) {
  char first_bytes[16];
  DWORD got = 0;
  EXPECT_TRUE(
      ReadFile(reader.get(), first_bytes, sizeof first_bytes, &got, nullptr));
  EXPECT_GT(got, 0u);
  reader.reset();
}

}  // namespace

std::string keysort_path() {
  wchar_t own_path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own_path, MAX_PATH);
  EXPECT_GT(length, 0u);
  EXPECT_LT(length, static_cast<DWORD>(MAX_PATH));
  // keysort.exe is built into the folder of the test programs.
  return utf8_string(std::filesystem::path(own_path).parent_path() /
                     KEYSORT_BINARY_NAME);
}

std::string as_written(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

run_result run_keysort(const run_options& options,
                       const std::filesystem::path& scratch) {
  EXPECT_TRUE(options.posix == posix_run_options{})
      << "a POSIX system's option on Windows";
  const std::filesystem::path out_path = scratch / "stdout";
  const std::filesystem::path err_path = scratch / "stderr";
  run_result result;

  owned_handle input(open_inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
  owned_handle error(open_inheritable(err_path, GENERIC_WRITE, CREATE_ALWAYS));
  owned_handle output;
  owned_handle pipe_reader;
  switch (options.output) {
    case output_target::captured:
      output = open_inheritable(out_path, GENERIC_WRITE, CREATE_ALWAYS);
      break;
    case output_target::failing:
      static_cast<void>(
          open_inheritable(out_path, GENERIC_WRITE, CREATE_ALWAYS));
      output = open_inheritable(out_path, GENERIC_READ, OPEN_EXISTING);
      break;
    case output_target::closed:
      break;
    case output_target::reader_gone: {
      SECURITY_ATTRIBUTES attributes = inheritable();
      HANDLE reader = nullptr;
      HANDLE writer = nullptr;
      EXPECT_TRUE(CreatePipe(&reader, &writer, &attributes, 4096));
      pipe_reader = owned_handle(reader);
      output = owned_handle(writer);
      EXPECT_TRUE(SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0));
      break;
    }
  }
  EXPECT_TRUE(input.get() && error.get() &&
              (output.get() || options.output == output_target::closed))
      << "standard handles for the run: error " << GetLastError();

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  startup.hStdError = error.get();
  const std::string binary = keysort_path();
  const std::string line = command_line(
      options.program.empty() ? binary : options.program, options.args);
  std::wstring wide_line = wide(line);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(wide(binary).c_str(), wide_line.data(), nullptr, nullptr,
                      TRUE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start " << binary << ": error " << GetLastError();
    return result;
  }
  owned_handle child(process.hProcess);
  owned_handle child_thread(process.hThread);
  // The child has its own copies now. Closing the test's leaves the child's
  // write end the pipe's only one, and the files to the child alone.
  input.reset();
  output.reset();
  error.reset();

  if (pipe_reader.get()) read_a_little_and_close(pipe_reader);
  if (WaitForSingleObject(child.get(), 60'000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "keysort still running after a minute: " << line;
    TerminateProcess(child.get(), 255);
    WaitForSingleObject(child.get(), INFINITE);
    return result;
  }
  DWORD exit_code = 0;
  EXPECT_TRUE(GetExitCodeProcess(child.get(), &exit_code));
  result.status = static_cast<int>(exit_code);
  if (options.output == output_target::captured) {
    result.out = read_file(out_path);
  }
  result.err = read_file(err_path);
  return result;
}
