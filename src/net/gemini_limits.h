#pragma once

// The limits of the browser's Gemini requests: those of its other transfers.

#include <chrono>
#include <cstddef>

#include "net/gemini.h"
#include "net/transfer.h"

namespace quillmoss {

// transferLimits' time-outs (read when a request starts, as every transfer
// does) with a body of at most maxBodyBytes.
inline GeminiLimits geminiTransferLimits(std::size_t maxBodyBytes) {
    GeminiLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(transferLimits.connectTimeoutMs);
    limits.stallTime = std::chrono::seconds(transferLimits.stallSeconds);
    limits.headerTimeout = std::chrono::milliseconds(transferLimits.geminiHeaderTimeoutMs);
    limits.maxBodyBytes = maxBodyBytes;
    return limits;
}

}  // namespace quillmoss
