#pragma once

namespace quillmoss::bench {

// What a frame and one user action cost on a large page, each compared
// between the top and the end of the page (or with and without links),
// measured in turns:
//   paint/...          paintPage() and the status line into a software renderer
//   pointer/...        one pointer motion event (hit test and link lookup)
//   tab/..., shift_tab/...  the first Tab (Shift+Tab) with nothing focused
//   find_centring/...  a first search, which centres its match
//   fragment/...       the scroll to the first and to the last anchor
// and find/... : findInPage forwards and backwards, repeated.
void registerViewBenchmarks();

}  // namespace quillmoss::bench
