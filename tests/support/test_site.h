#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "support/loopback_server.h"

namespace quillmoss::test {

// A small loopback site for navigation tests. Over HTTP every path is a
// plain text page "page PATH #N", N counting the GETs of that path, except:
//   /refused.pdf  an application/pdf document (no known type)
//   /huge.txt     announces more than a page may hold
//   /liar.txt     announces 10 bytes and sends 100
//   /moved.txt    a 302 answer with a text body and a Location
// and every path marked down, which closes without an answer. A Gopher
// request gets "item SELECTOR".
class TestSite {
  public:
    TestSite();

    bool ok() const { return server_.ok(); }
    std::string url(std::string_view path) const { return server_.url("http", path); }
    std::string gopherUrl(std::string_view path) const { return server_.url("gopher", path); }
    const LoopbackServer& server() const { return server_; }
    void markDown(const std::string& path);

  private:
    std::string answer(const LoopbackRequest& request);

    std::mutex mutex_;
    std::map<std::string, int> gets_;
    std::set<std::string> down_;
    LoopbackServer server_;  // last: its thread uses the members above
};

}  // namespace quillmoss::test
