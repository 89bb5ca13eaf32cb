// Writes the kept inputs of the structure-aware fuzz target from the table
// of the shapes their names say (kept_structures.h): each file of the table,
// in the folder named, holds bytes that the target's draws read back into
// its shape. Where a file is there, its draws are kept as far as they still
// lead to that shape. Files in the folder that no entry names are left
// alone, and named.
//
// Usage: keysort_kept_structures FOLDER; exit status 0 when every file was
// written, 1 when a shape cannot be drawn (then no file is written) or a
// file cannot be written, 2 on a wrong command line.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kept_structures.h"
#include "scratch_dir.h"
#include "shape_bytes.h"
#include "sort_checks.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    static_cast<void>(std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]));
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  if (!std::filesystem::is_directory(folder)) {
    static_cast<void>(std::fprintf(stderr, "%s: no such folder\n",
                                   utf8_string(folder).c_str()));
    return 1;
  }

  // Every file's bytes are found before any is written, so that a shape
  // the draws cannot give leaves the folder as it was.
  struct found_bytes {
    std::filesystem::path path;
    std::string bytes;
    bool as_before;
  };
  std::vector<found_bytes> found;
  bool all_found = true;
  for (const kept_structure& kept : kept_structures()) {
    const std::filesystem::path path = folder / kept.name;
    const std::string before = read_file(path);
    const std::optional<std::string> bytes =
        bytes_drawing(kept.shape, DRAWN_RECORDS_MOST, before);
    if (!bytes) {
      static_cast<void>(
          std::fprintf(stderr, "%s: no bytes draw its shape, %s\n",
                       kept.name.c_str(), describe(kept.shape).c_str()));
      all_found = false;
      continue;
    }
    found.push_back({path, *bytes, *bytes == before});
  }
  if (!all_found) return 1;

  for (const found_bytes& file : found) {
    std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(),
              static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    if (!out) {
      static_cast<void>(std::fprintf(stderr, "%s: cannot be written\n",
                                     utf8_string(file.path).c_str()));
      return 1;
    }
    static_cast<void>(std::printf("wrote %s%s\n",
                                  utf8_string(file.path).c_str(),
                                  file.as_before ? " (as it was)" : ""));
  }

  std::set<std::string> named;
  for (const kept_structure& kept : kept_structures()) named.insert(kept.name);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = utf8_string(entry.path().filename());
    if (!named.contains(name)) {
      static_cast<void>(std::printf("left alone %s, which no entry names\n",
                                    utf8_string(entry.path()).c_str()));
    }
  }
  return 0;
}
