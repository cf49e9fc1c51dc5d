#pragma once

namespace quillmoss::bench {

// fetch/5MB: fetchHttp of a 5,000,000-byte HTML page from a server on
// 127.0.0.1, HEAD and then GET, as the browser loads a page.
void registerFetchBenchmarks();

}  // namespace quillmoss::bench
