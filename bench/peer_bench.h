#pragma once

namespace quillmoss::bench {

// peer/FORMAT/PROGRAM: the whole-process time of laying the 5 MB HTML and
// plain text documents out as text, by layout-dump and by two text-mode
// browsers (w3m -dump, links2 -dump) on the same files; skipped for a
// program that is not installed.
void registerPeerBenchmarks();

// Removes the document files the peer benchmarks wrote.
void removePeerFiles();

}  // namespace quillmoss::bench
