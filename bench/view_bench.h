#pragma once

namespace quillmoss::bench {

// What a frame and one user action cost on a large page, each measured at
// the top and at the end of the page (or with and without links) so the
// two can be compared:
//   paint/...     paintPage() and the status line into a software renderer
//   pointer/...   one pointer motion event (hit test and link lookup)
//   tab/..., shift_tab/...  the first Tab (Shift+Tab) with nothing focused
//   find/...      findInPage forwards and backwards, and the centring of a
//                 match at the top and at the end
//   fragment/...  the scroll to the first and to the last anchor
void registerViewBenchmarks();

}  // namespace quillmoss::bench
