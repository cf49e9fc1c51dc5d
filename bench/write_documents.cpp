// bench-documents DIR: writes the generated benchmark documents (each format
// at 1 MB and 5 MB, the 5 MB HTML without tables, the 100,000-link list and
// the hard pages) into DIR, for profiling a layout or trying a page in the
// browser.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "document_generator.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmoss::bench;
    if (argc != 2) {
        std::cerr << "usage: bench-documents DIR\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    for (DocumentFormat format : allFormats) {
        for (std::size_t megabytes : {1, 5}) {
            std::string name = std::to_string(megabytes) + "MB" + std::string(formatEnding(format));
            ok = writeFile(folder / name, generateDocument(format, megabytes * 1'000'000)) && ok;
        }
    }
    ok = writeFile(folder / "links-100k.html", generateLinkList(100'000)) && ok;
    ok = writeFile(folder / "5MB-no-tables.html", generateDocumentWithoutTables(5'000'000)) && ok;
    ok = writeFile(folder / "row.txt", generateLongRow(5'000'000)) && ok;
    ok = writeFile(folder / "deep.html", generateDeepNesting(10'000, 5'000'000)) && ok;
    ok =
        writeFile(folder / "links.gmi", generateLinkLines(DocumentFormat::gemini, 5'000'000)) && ok;
    ok = writeFile(folder / "links.md", generateLinkLines(DocumentFormat::markdown, 5'000'000)) &&
         ok;
    if (!ok) {
        std::cerr << "bench-documents: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
