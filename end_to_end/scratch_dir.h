// A folder of scratch files for one test, made under the system's temporary
// folder with a name no other test process uses, and removed with all it
// holds when the test ends. The standard library's tmpfile() is no stand-in:
// under Wine it fails or hands two processes the same file when many tests
// run at once.
//
// Fails: the constructor fails the running test when no folder can be made;
//        write_file, when the file cannot be written in full.

#ifndef KEYSORT_END_TO_END_SCRATCH_DIR_H_
#define KEYSORT_END_TO_END_SCRATCH_DIR_H_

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

  // Writes `bytes` unchanged to the file `name` in the folder and returns
  // its path.
  std::string write_file(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file, unchanged; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

#endif  // KEYSORT_END_TO_END_SCRATCH_DIR_H_
