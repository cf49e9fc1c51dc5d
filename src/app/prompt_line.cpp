// The prompt line: its frames, editing keys and streaming font.

#include "app/prompt_line.h"

#include <cstring>

#include "app/fonts.h"
#include "app/input_bindings.h"
#include "app/main_loop.h"
#include "app/prompt_commands.h"
#include "app/shell.h"
#include "app/wait_cursor.h"
#include "nav/gemini_page.h"
#include "nav/page_loading.h"
#include "text/streaming_font.h"

namespace quillmoss {

namespace {

constexpr std::size_t maxTextInputBytes = 32;
constexpr std::size_t maxPasteBytes = 255;

// The browsing frame's last event was a key whose text has not come yet.
bool keyTextDue = false;

// Counts the openings, so that Enter knows whether what it ran opened the
// prompt line anew (a Gemini server asking for input).
unsigned promptOpenings = 0;

// Enter on a server's question: navigates to its address with the prompt
// text as the query, marked as a sensitive answer when it was asked so.
void submitAnswer() {
    std::string url = geminiQueryUrl(promptQuestionUrl, promptText);
    bool sensitive = promptSensitive;
    promptQuestionUrl.clear();
    {
        WaitCursorScope wait;
        navigate(url, sensitive);
    }
    titleChanged = true;
}

// Whether a key sends a text: a character key without Ctrl, which makes a
// control character of it, for which no text is sent.
bool typesText(const SDL_Keysym& key) {
    return (key.mod & KMOD_CTRL) == 0 && (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= ' ' &&
           key.sym != SDLK_DELETE;
}

void paste() {
    char* text = SDL_GetClipboardText();
    if (text) {
        if (std::strlen(text) <= maxPasteBytes) {
            promptText += text;
        }
        SDL_free(text);
    }
}

void handlePromptKey(const SDL_KeyboardEvent& key) {
    switch (boundKey(key.keysym)) {
        case SDLK_BACKSPACE:
            removeLastSequence(promptText);
            break;
        case SDLK_RETURN: {
            unsigned openings = promptOpenings;
            if (promptQuestionUrl.empty()) {
                submitPrompt();
            } else {
                submitAnswer();
            }
            if (promptOpenings == openings) {
                closePrompt();
            }
            needsRedraw = true;
            break;
        }
        case SDLK_ESCAPE:
            closePrompt();
            needsRedraw = true;
            break;
        case SDLK_v:
            if (key.keysym.mod & KMOD_CTRL) {
                paste();
            }
            break;
        default:
            break;
    }
}

}  // namespace

void handlePromptEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closePrompt();
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            handlePromptKey(event.key);
            break;
        case SDL_TEXTINPUT:
            if (keyTextDue) {
                keyTextDue = false;  // the opening key's own
                break;
            }
            promptText.append(event.text.text, strnlen(event.text.text, maxTextInputBytes));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_RIGHT) {
                paste();
            }
            break;
        default:
            break;
    }
}

void noteBrowsingEvent(const SDL_Event& event) {
    keyTextDue = event.type == SDL_KEYDOWN && typesText(event.key.keysym);
}

void noteTextTaken() {
    keyTextDue = false;
}

void removeLastSequence(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

void openPrompt(const std::string& text) {
    ++promptOpenings;
    promptText = text;
    // An ordinary prompt line: a question asked before, open or pending,
    // gets no answer from it.
    promptLabel.clear();
    promptSensitive = false;
    promptQuestionUrl.clear();
    pendingQuestion = {};
    promptActive = true;
    promptDirty = true;
    needsRedraw = true;  // the status line gives way to the bar
    // A streaming prompt font reads its file anew for every opening.
    if (promptFont->kind == AtlasKind::Streaming && !promptFont->streaming) {
        beginStreaming(*promptFont);
    }
}

void closePrompt() {
    promptText.clear();
    promptLabel.clear();
    promptSensitive = false;
    promptQuestionUrl.clear();
    promptActive = false;
    needsRedraw = true;  // the bar gives way to the status line
    keyTextDue = false;
    endStreaming(*promptFont);
}

bool askForInput(const std::string& url, const std::string& question, bool sensitive) {
    if (!promptFont) {
        return false;
    }
    openPrompt("");
    promptLabel = question.empty() ? "Input" : question;
    promptSensitive = sensitive;
    promptQuestionUrl = url;
    return true;
}

void runPromptStep(SDL_Renderer* target) {
    runFrame(target);
}

}  // namespace quillmoss
