/*
 * Makes, fills and removes a test's folder, with path_ as the mark of ownership: it is set only
 * once the folder has been created, and the destructor removes nothing while it is empty.
 */
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

scratch_dir::scratch_dir() {
  std::random_device random;
  std::error_code error;
  const std::filesystem::path parent =
      std::filesystem::temp_directory_path(error);
  // create_directory makes a folder only where none is, and says so, so
  // that two processes never share one.
  for (int attempt = 0; !error && attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        parent / ("keysort-test-" + std::to_string(random()));
    // A folder already there gives false without an error, so another number is drawn; a real
    // error ends the loop.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  ADD_FAILURE() << "no scratch folder under " << parent << ": "
                << error.message();
}

scratch_dir::~scratch_dir() {
  if (path_.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  EXPECT_FALSE(error) << "left behind " << path_ << ": " << error.message();
}

std::string scratch_dir::write_file(std::string_view name,
                                    std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check after it also catches a late write
  // failure.
  out.close();
  EXPECT_TRUE(out) << "could not write " << file;
  return file.string();
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators skip no whitespace, unlike istream_iterator<char>.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
