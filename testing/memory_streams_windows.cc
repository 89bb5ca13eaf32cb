// The C runtime of Windows has no streams in memory, so these are scratch
// files, opened in binary mode: the bytes go in and come out unchanged, as
// they do from the streams in memory of POSIX systems. Each is deleted when
// it is closed.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "memory_streams.h"
#include "scratch_dir.h"

namespace {

std::FILE* open_scratch_file() {
  static const scratch_dir dir;
  static unsigned long long made = 0;
  const std::filesystem::path path =
      dir.path() / ("stream-" + std::to_string(made++));
  // D: the file goes when its stream is closed.
  return _wfopen(path.c_str(), L"w+bD");
}

}  // namespace

std::FILE* open_input(std::string_view bytes) {
  std::FILE* stream = open_scratch_file();
  if (!stream) return nullptr;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
      std::fseek(stream, 0, SEEK_SET) != 0) {
    static_cast<void>(std::fclose(stream));
    return nullptr;
  }
  return stream;
}

output_stream open_output() { return {open_scratch_file(), nullptr}; }

std::string close_output(output_stream output) {
  std::FILE* stream = output.stream;
  if (std::fflush(stream) != 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
    std::abort();
  }
  std::string written;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream));) {
    written.append(buffer, got);
  }
  if (std::ferror(stream) || std::fclose(stream) != 0) std::abort();
  return written;
}
