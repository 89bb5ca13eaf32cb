#include "shape_bytes.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "drawn_shapes.h"

namespace {

// Each field of a shape as a number, then its group sizes one to a field,
// absent past its last group: as many as the target has and one more, which
// tells a shape of more groups. The structured binding names every field,
// so a field added to keyword_set_shape stops the build here until the
// search is told of it.
using field_list = std::vector<std::optional<std::size_t>>;

field_list fields_of(const keyword_set_shape& shape, std::size_t groups) {
  const auto& [stem_length, kin_stems, group_sizes, group_order, mingled,
               tail_order, order_parameter, tails, tail_length, distinct_tails,
               repeat_every, repeat_runs_to, nul_cut_every,
               line_feed_dropped_every, last_without_line_feed, seed] = shape;
  field_list fields = {stem_length,
                       std::size_t{kin_stems},
                       static_cast<std::size_t>(group_order),
                       std::size_t{mingled},
                       static_cast<std::size_t>(tail_order),
                       order_parameter,
                       static_cast<std::size_t>(tails),
                       tail_length,
                       distinct_tails,
                       repeat_every,
                       repeat_runs_to,
                       nul_cut_every,
                       line_feed_dropped_every,
                       std::size_t{last_without_line_feed},
                       std::size_t{seed}};
  for (std::size_t g = 0; g < groups; ++g) {
    fields.push_back(g < group_sizes.size()
                         ? std::optional<std::size_t>(group_sizes[g])
                         : std::nullopt);
  }
  return fields;
}

// How far a shape is from the target: the fields that differ, then how
// far apart they are, each as a share of the larger value, so that a
// number drawn in parts (the seed) is steered by its first part.
using nearness = std::pair<std::size_t, double>;

nearness nearness_of(const field_list& fields, const field_list& target) {
  nearness result{0, 0.0};
  for (std::size_t f = 0; f < target.size(); ++f) {
    if (fields[f] == target[f]) continue;
    ++result.first;
    if (!fields[f] || !target[f]) {
      result.second += 1.0;
      continue;
    }
    const std::size_t low = std::min(*fields[f], *target[f]);
    const std::size_t high = std::max(*fields[f], *target[f]);
    result.second +=
        static_cast<double>(high - low) / (static_cast<double>(high) + 1.0);
  }
  return result;
}

struct drawn_run {
  keyword_set_shape shape;
  std::vector<std::size_t> bounds;  // of every draw made, in turn
};

// drawn_shape on the draws `chosen`, and on `after` for each draw past them.
template <typename after_draws>
drawn_run run_on(const std::vector<std::size_t>& chosen, after_draws after,
                 std::size_t max_records) {
  drawn_run run;
  run.shape = drawn_shape(
      [&](std::size_t bound) {
        const std::size_t place = run.bounds.size();
        run.bounds.push_back(bound);
        return place < chosen.size() ? chosen[place] : after(bound);
      },
      max_records);
  return run;
}

// Runs enough to find the shapes of a few hundred draws many times over;
// a search that needs more is taken to have none to find.
constexpr std::size_t TRIAL_RUNS_MOST = 2'000'000;

// Draws after the next one, besides zeros, that tell a field still open
// from one the draws chosen have settled.
constexpr std::uint32_t SCRAMBLED_AFTER = 3;

class draw_search {
 public:
  draw_search(const keyword_set_shape& target, std::size_t max_records,
              std::vector<std::size_t> preferred)
      : target_(target),
        groups_(target.group_sizes.size() + 1),
        target_fields_(fields_of(target, groups_)),
        max_records_(max_records),
        preferred_(std::move(preferred)) {}

  // Whether draws that follow `chosen` give the target; if so, `chosen`
  // ends as all of them.
  bool extend(std::vector<std::size_t>& chosen) {
    if (runs_ > TRIAL_RUNS_MOST) return false;
    const drawn_run zeros = run(chosen, [](std::size_t) { return 0; });
    if (zeros.bounds.size() == chosen.size()) return zeros.shape == target_;
    const std::size_t bound = zeros.bounds[chosen.size()];

    std::vector<field_list> next(bound);
    chosen.push_back(0);
    for (std::size_t value = 0; value < bound; ++value) {
      chosen.back() = value;
      next[value] =
          fields_of(run(chosen, [](std::size_t) { return 0; }).shape, groups_);
    }
    chosen.pop_back();
    std::vector<nearness> near(bound);
    for (std::size_t value = 0; value < bound; ++value) {
      near[value] = nearness_of(next[value], target_fields_);
    }
    if (settled_apart(chosen, std::move(next))) return false;

    std::vector<std::size_t> order(bound);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::size_t place = chosen.size();
    const bool has_preferred =
        place < preferred_.size() && preferred_[place] < bound;
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
          if (has_preferred &&
              (a == preferred_[place]) != (b == preferred_[place])) {
            return a == preferred_[place];
          }
          return near[a] < near[b];
        });
    for (std::size_t value : order) {
      chosen.push_back(value);
      if (extend(chosen)) return true;
      chosen.pop_back();
    }
    return false;
  }

  template <typename after_draws>
  drawn_run run(const std::vector<std::size_t>& chosen, after_draws after) {
    ++runs_;
    return run_on(chosen, after, max_records_);
  }

 private:
  // Whether some field differs from the target alike after every next draw
  // and after other draws beyond: then the draws chosen have settled it.
  bool settled_apart(const std::vector<std::size_t>& chosen,
                     std::vector<field_list> seen) {
    seen.push_back(fields_of(
        run(chosen, [](std::size_t bound) { return bound - 1; }).shape,
        groups_));
    for (std::uint32_t k = 0; k < SCRAMBLED_AFTER; ++k) {
      std::mt19937 random(k);
      seen.push_back(fields_of(
          run(chosen, [&](std::size_t bound) { return random() % bound; })
              .shape,
          groups_));
    }
    for (std::size_t f = 0; f < target_fields_.size(); ++f) {
      const bool alike = std::all_of(
          seen.begin(), seen.end(),
          [&](const field_list& other) { return other[f] == seen.front()[f]; });
      if (alike && seen.front()[f] != target_fields_[f]) return true;
    }
    return false;
  }

  const keyword_set_shape& target_;
  std::size_t groups_;
  field_list target_fields_;
  std::size_t max_records_;
  std::vector<std::size_t> preferred_;
  std::size_t runs_ = 0;
};

}  // namespace

std::optional<std::string> bytes_drawing(const keyword_set_shape& shape,
                                         std::size_t max_records,
                                         std::string_view preferred) {
  std::vector<std::size_t> preferred_draws;
  byte_draws preferred_bytes{
      reinterpret_cast<const std::uint8_t*>(preferred.data()),
      preferred.size()};
  static_cast<void>(drawn_shape(
      [&](std::size_t bound) {
        preferred_draws.push_back(draw_from(preferred_bytes, bound));
        return preferred_draws.back();
      },
      max_records));

  draw_search search(shape, max_records, std::move(preferred_draws));
  std::vector<std::size_t> chosen;
  if (!search.extend(chosen)) return std::nullopt;
  const drawn_run found = search.run(chosen, [](std::size_t) { return 0; });
  std::string bytes;
  for (std::size_t d = 0; d < chosen.size(); ++d) {
    for (std::size_t byte = draw_width(found.bounds[d]); byte-- > 0;) {
      bytes.push_back(static_cast<char>(chosen[d] >> (8 * byte) & 0xff));
    }
  }
  // The search ran drawn_shape on numbers; the bytes are what is kept.
  if (shape_drawn_from(bytes, max_records) != shape) return std::nullopt;
  return bytes;
}
