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

// A key's text comes behind the key, at times frames later and after other
// keys (an input method sends it once it has seen the key). The text of a
// key the browsing frame took belongs to that frame, even when the key
// opened the prompt line. noteBrowsingEvent, before the frame acts on an
// event, marks the text due when the event is a key that types any;
// noteTextTaken says that a text came elsewhere (to the load pump, which
// drops it). A prompt line drops a due text when it comes.
void noteBrowsingEvent(const SDL_Event& event);
void noteTextTaken();

// Removes the last UTF-8 sequence of the text: its continuation bytes and
// then its lead byte.
void removeLastSequence(std::string& text);

}  // namespace quillmoss
