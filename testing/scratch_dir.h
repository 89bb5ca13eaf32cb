// A folder of scratch files for one test, named uniquely so that tests
// running in parallel, and several runs at once, never share a file.
//
// Out:   path() is the folder; write_file makes a file in it holding exactly
//        `bytes` and returns its path. Names and paths as strings are UTF-8 on
//        every platform, whatever code page a Windows test runs in.
// Owns:  the folder and all in it, removed when the scratch_dir goes.
// Fails: aborts when the folder or a file cannot be made, which is a fault
//        of the test machine, not of the tool.

#ifndef KEYSORT_TESTING_SCRATCH_DIR_H_
#define KEYSORT_TESTING_SCRATCH_DIR_H_

#include <filesystem>
#include <string>
#include <string_view>

class scratch_dir {
 public:
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string write_file(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// The whole of a file, byte for byte; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The path as a UTF-8 string.
std::string utf8_string(const std::filesystem::path& path);

#endif  // KEYSORT_TESTING_SCRATCH_DIR_H_
