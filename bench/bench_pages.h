#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "doc/flat_document.h"
#include "document_generator.h"

namespace quillmoss::bench {

inline constexpr std::size_t oneMegabyte = 1'000'000;
inline constexpr std::size_t fiveMegabytes = 5'000'000;
inline constexpr std::size_t directoryLinks = 100'000;

// The generated documents, made once per run and kept.
const std::string& benchDocument(DocumentFormat format, std::size_t size);
const std::string& linkListDocument();

// A page that is hard for one part of the browser, with the address whose
// ending picks its layout.
struct HardPage {
    std::string name;
    std::string url;
    std::string body;
};

// One 5 MB row of 'a'; 10,000 nested lists around 5 MB of words; 5 MB of
// Gemini links; 5 MB of Markdown links.
const std::vector<HardPage>& hardPages();

// Runs of each page opening and hard-page layout; the table takes their
// median. These pages are hundreds of megabytes of laid-out text, and on a
// virtual machine the first touch of memory the host has taken back costs
// several times the steady figure, so one run says more about the host
// than about the code.
constexpr int largePageRepetitions = 5;

// The cell of the default view, which the layouts are given directly.
inline constexpr CellSize defaultCell = {8, 16};

// The view every benchmark uses: the browser's default window (640 x 480),
// the 8 x 16 cell and the 80-column cap.
void setDefaultView();

// Installs a body as the current page, the way a loaded page is installed;
// the address's ending picks the layout.
void installPage(const std::string& body, const std::string& url);

// scrollY of the last screen of the installed page (the End key's).
int endScroll();

}  // namespace quillmoss::bench
