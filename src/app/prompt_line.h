#pragma once

#include <SDL.h>

#include <string>

namespace quillmoss {

// Opens the prompt line with an initial text; the frames after this one run
// the prompt step. It is an ordinary prompt line, whatever was open before:
// no question, open or pending (pendingQuestion), gets its text.
void openPrompt(const std::string& text);

// Empties the text, drops the label, the sensitive flag and a server's
// question, and closes the prompt line.
void closePrompt();

// A Gemini server's question (navigationHooks.askForInput): opens an empty
// prompt line labelled with the question, or "Input" for none, its text
// drawn as '*' when sensitive, whose Enter sends the text to url as the
// answer. False, opening nothing, before the window has its fonts.
bool askForInput(const std::string& url, const std::string& question, bool sensitive);

// One frame while the prompt line is open (the frame of runFrame): edits the
// text from the events, acts on Enter (answering a server's question when
// one is asked), closes on Escape, then lays out,
// paints and presents what changed.
void runPromptStep(SDL_Renderer* target);

// Handles one event while the prompt line is open.
void handlePromptEvent(const SDL_Event& event);

// The key that opened the prompt line also sends its text: the next text
// input is dropped unless another key comes first.
void skipTextOfOpeningKey();

// Removes the last UTF-8 sequence of the text: its continuation bytes and
// then its lead byte.
void removeLastSequence(std::string& text);

}  // namespace quillmoss
