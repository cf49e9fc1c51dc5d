#pragma once

// Hands each tokenizer message to the element that decides what it does.

#include "html/html_layout_context.h"
#include "html/html_parser.h"

namespace quillmoss {

// Gives a message to the element on top of the stack, which may take a start
// tag and let that tag's own element act on it; with the stack empty (after
// the end tag of html) it changes nothing. The tag name of a message is
// looked up at most once.
void dispatchMessage(HtmlLayoutContext& context, const Message& message);

}  // namespace quillmoss
