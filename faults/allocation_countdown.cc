#include "allocation_countdown.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);
std::FILE* __real_fopen(const char* name, const char* mode);
int __real_fclose(std::FILE* stream);
}

namespace {

bool armed = false;
bool persistent_failure = false;
std::size_t failing_allocation = NEVER_FAIL;
allocation_counts counts;

constexpr std::size_t MAX_SITES = 64;
const void* sites[MAX_SITES];
std::size_t site_count = 0;

void record_site(const void* site) {
  for (std::size_t i = 0; i < site_count; ++i) {
    if (sites[i] == site) return;
  }
  if (site_count < MAX_SITES) sites[site_count++] = site;
}

// Counts one allocation and says whether it is to fail.
bool should_fail(const void* site) {
  record_site(site);
  const std::size_t number = counts.attempted++;
  const bool fails = number == failing_allocation ||
                     (persistent_failure && number > failing_allocation);
  if (fails) ++counts.failed;
  return fails;
}

}  // namespace

void arm_allocation_countdown(std::size_t failing, bool persistent) {
  counts = allocation_counts{};
  site_count = 0;
  failing_allocation = failing;
  persistent_failure = persistent;
  armed = true;
}

allocation_counts disarm_allocation_countdown() {
  armed = false;
  return counts;
}

std::size_t allocation_sites_reached() { return site_count; }

extern "C" {

void* __wrap_malloc(std::size_t size) {
  if (!armed) return __real_malloc(size);
  if (should_fail(__builtin_return_address(0))) return nullptr;
  void* block = __real_malloc(size);
  if (block) ++counts.live;
  return block;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
  if (!armed) return __real_calloc(count, size);
  if (should_fail(__builtin_return_address(0))) return nullptr;
  void* block = __real_calloc(count, size);
  if (block) ++counts.live;
  return block;
}

// A failed realloc leaves the old block where it was, still owned by the
// caller, which is what the real one does too.
void* __wrap_realloc(void* block, std::size_t size) {
  if (!armed) return __real_realloc(block, size);
  if (should_fail(__builtin_return_address(0))) return nullptr;
  void* moved = __real_realloc(block, size);
  if (moved && !block) ++counts.live;
  return moved;
}

void __wrap_free(void* block) {
  if (armed && block) --counts.live;
  __real_free(block);
}

// A stream takes memory for itself and its buffer; when fopen finds none, it
// fails with ENOMEM, as the real one does.
std::FILE* __wrap_fopen(const char* name, const char* mode) {
  if (!armed) return __real_fopen(name, mode);
  if (should_fail(__builtin_return_address(0))) {
    errno = ENOMEM;
    return nullptr;
  }
  std::FILE* stream = __real_fopen(name, mode);
  if (stream) ++counts.live;
  return stream;
}

int __wrap_fclose(std::FILE* stream) {
  if (armed) --counts.live;
  return __real_fclose(stream);
}

}  // extern "C"
