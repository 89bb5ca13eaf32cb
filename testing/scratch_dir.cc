/*
 * Makes a randomly named folder under the system's temporary directory, writes test files into it
 * and deletes it recursively at the end. Names go in and paths come out through u8string, while
 * contents pass through binary streams that leave line ends alone.
 */
#include "scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

scratch_dir::scratch_dir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        temp / ("keysort-test-" + std::to_string(random()));
    std::error_code error;
    // False without an error also means the name already exists, so a folder made by another run
    // is never adopted; the next attempt draws a new number.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = std::move(candidate);
      return;
    }
  }
  std::abort();
}

scratch_dir::~scratch_dir() {
  std::error_code error;  // a file still held open stays behind, harmlessly
  std::filesystem::remove_all(path_, error);
}

std::string scratch_dir::write_file(const std::string& name,
                                    std::string_view bytes) const {
  // A path made from a plain string would take it, on Windows, in the
  // process's ANSI code page.
  const std::filesystem::path file =
      path_ / std::u8string(name.begin(), name.end());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, which flushes, so a write that fails only then is caught too.
  if (!out) std::abort();
  return utf8_string(file);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string utf8_string(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}
