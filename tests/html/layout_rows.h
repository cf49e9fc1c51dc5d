#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "doc/flat_document.h"

namespace quillmoss {

// Readable link values in failure messages.
void PrintTo(const Link& link, std::ostream* os);

namespace test {

// A document's text as UTF-8 rows: the pieces between the '\n's, so a text
// ending with '\n' ends with an empty row.
std::vector<std::string> rowsOf(const std::u32string& text);

// A complete page around the given body content, its title "T".
std::string htmlPage(std::string_view body);

// The rows "Error parsing HTML content:" and then those of the reason.
std::vector<std::string> errorRows(std::string_view reason);

}  // namespace test
}  // namespace quillmoss
