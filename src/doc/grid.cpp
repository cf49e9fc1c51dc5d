// Row starts and cell positions of the installed text.

#include "doc/grid.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmoss {

namespace {

// True when one of the 16 code points from p on is '\n'; most blocks of a
// page hold none, so the row scan looks at each code point only in those
// that do.
bool blockHasLineFeed(const char32_t* p) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi32(int(U'\n'));
    __m128i found = _mm_setzero_si128();
    for (std::size_t k = 0; k < 4; ++k) {
        __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
        found = _mm_or_si128(found, _mm_cmpeq_epi32(cells, lineFeed));
    }
    return _mm_movemask_epi8(found) != 0;
#else
    bool found = false;
    for (int k = 0; k < 16; ++k) {
        found |= p[k] == U'\n';
    }
    return found;
#endif
}

// Appends the index after each '\n' in cells [begin, end).
void appendRowStarts(const char32_t* cells, std::size_t begin, std::size_t end,
                     std::vector<std::size_t>& starts) {
    constexpr std::size_t block = 16;
    std::size_t i = begin;
    for (; i + block <= end; i += block) {
        if (blockHasLineFeed(cells + i)) {
            for (std::size_t k = i; k < i + block; ++k) {
                if (cells[k] == U'\n') {
                    starts.push_back(k + 1);
                }
            }
        }
    }
    for (; i < end; ++i) {
        if (cells[i] == U'\n') {
            starts.push_back(i + 1);
        }
    }
}

// How many threads scan a text: a part per 64 MiB of text (16 Mi code
// points), so one below 128 MiB, where the scan takes a few milliseconds;
// a deeply nested page is hundreds of megabytes that one core reads slower
// than the memory can deliver.
std::size_t scanParts(std::size_t size) {
    constexpr std::size_t partSize = std::size_t(16) << 20;
    std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(size / partSize, 1, std::min<std::size_t>(cores, 8));
}

}  // namespace

RowStarts findRowStarts(std::u32string_view text) {
    RowStarts rows;
    rows.textSize = text.size();
    rows.starts.push_back(0);
    const char32_t* cells = text.data();
    std::size_t parts = scanParts(text.size());
    auto partStart = [&](std::size_t k) { return text.size() * k / parts; };
    // The first part goes straight into the result; the others, scanned
    // beside it, are appended after it in order.
    std::vector<std::vector<std::size_t>> later(parts - 1);
    auto scanLater = [&](std::size_t k) {
        appendRowStarts(cells, partStart(k + 1), partStart(k + 2), later[k]);
    };
    std::vector<std::thread> workers;
    for (std::size_t k = 0; k < later.size(); ++k) {
        try {
            workers.emplace_back(scanLater, k);
        } catch (const std::system_error&) {
            scanLater(k);
        }
    }
    appendRowStarts(cells, 0, partStart(1), rows.starts);
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const std::vector<std::size_t>& part : later) {
        rows.starts.insert(rows.starts.end(), part.begin(), part.end());
    }
    return rows;
}

std::size_t rowCount(const RowStarts& rows) {
    return rows.starts.size();
}

std::size_t rowEnd(const RowStarts& rows, std::size_t row) {
    return row + 1 < rows.starts.size() ? rows.starts[row + 1] - 1 : rows.textSize;
}

std::size_t rowOf(const RowStarts& rows, std::size_t index) {
    auto after = std::upper_bound(rows.starts.begin(), rows.starts.end(), index);
    return std::size_t(after - rows.starts.begin()) - 1;
}

CellPoint cellPoint(const RowStarts& rows, std::size_t index, CellSize cell) {
    index = std::min(index, rows.textSize);
    std::size_t row = rowOf(rows, index);
    return {std::int64_t(index - rows.starts[row]) * cell.width, std::int64_t(row) * cell.height};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return q * b < a ? q + 1 : q;
}

}  // namespace quillmoss
