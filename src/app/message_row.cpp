// The message row and its hand-over from the download threads.

#include "app/message_row.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "app/fonts.h"
#include "app/shell.h"
#include "base/utf8.h"
#include "text/truetype_font.h"

namespace quillmoss {

std::string statusMessage;

namespace {

// Exchanged whole, so the threads need no lock: the taker owns what it
// takes, and a replaced message is freed by the thread that replaced it.
std::atomic<std::string*> handedOver{nullptr};

constexpr Uint32 noEvent = Uint32(-1);
std::atomic<Uint32> wakeEvent{noEvent};

}  // namespace

void postMessage(const std::string& text) {
    statusMessage = text;
    needsRedraw = true;
    if (statusFont) {
        ensureGlyphsUtf8(*statusFont, text);
    }
    // A hostile host name must not put control characters on a terminal.
    std::fprintf(stderr, "%s\n", displayableUtf8(text).c_str());
}

void postMessageFromThread(const std::string& text) {
    delete handedOver.exchange(new std::string(text));
    if (Uint32 type = wakeEvent.load(); type != noEvent) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
}

void takeThreadMessage() {
    std::unique_ptr<std::string> text(handedOver.exchange(nullptr));
    if (text) {
        postMessage(*text);
    }
}

void clearMessage() {
    if (!statusMessage.empty()) {
        statusMessage.clear();
        needsRedraw = true;
    }
}

void registerWakeEvent() {
    wakeEvent = SDL_RegisterEvents(1);
}

void resetMessages() {
    statusMessage.clear();
    delete handedOver.exchange(nullptr);
    wakeEvent = noEvent;
}

}  // namespace quillmoss
