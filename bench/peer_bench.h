#pragma once

namespace quillmoss::bench {

// peer/FORMAT/5MB: the whole-process time of laying the 5 MB HTML and plain
// text documents out as text, by layout-dump and by two text-mode browsers
// (links2 -dump, w3m -dump) on the same files, taking turns; a browser that
// is not installed is left out.
void registerPeerBenchmarks();

// Removes the document files the peer benchmarks wrote.
void removePeerFiles();

}  // namespace quillmoss::bench
