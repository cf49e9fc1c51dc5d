#pragma once

namespace quillmoss::bench {

// layout/FORMAT/SIZE: one layout call per iteration, with the bytes per
// second and the memory the laid-out document holds (held_x) and needed at
// its peak (peak_x), as multiples of its text in UTF-32.
// install/FORMAT/5MB: installDocument() of that page, layout included.
// index/FORMAT/5MB: indexDocument() alone on that page.
void registerLayoutBenchmarks();

}  // namespace quillmoss::bench
