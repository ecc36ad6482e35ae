// The web page in the machine's headless Chromium (page_driver.mjs serves
// it on 127.0.0.1 and stops its server), for the page's tests: a folder of
// the test's own, the page opened with a query, the native program beside.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace testing_support {

namespace fs = std::filesystem;

inline const std::string kSite = std::string(SOURCE_DIR) + "/build-web/site";
inline const std::string kNodeModules = std::string(SOURCE_DIR) + "/build-web/npm/node_modules";
inline const std::string kDriver = std::string(SOURCE_DIR) + "/tests/host/web/page_driver.mjs";

class WebPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kSite + "/index.html") && fs::exists(kSite + "/intro.wasm"))
        << "no web page in " << kSite << ": tools/web/build-site.sh builds it";
    ASSERT_TRUE(fs::exists(kNodeModules + "/puppeteer-core")) << "tools/web/install-web-deps.sh installs puppeteer-core";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->name()) + "_" + std::to_string(getpid());
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("web_page_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Opens the page of `site` with `query` ("--live" for the live run,
  // "--boards" with a file of addresses); the driver writes what the page
  // offered into its own folder.
  std::string open_page(const std::string& query, const std::string& site = kSite,
                        const std::vector<std::string>& more = {}) {
    const std::string out = path("page");
    fs::remove_all(out);
    std::vector<std::string> command = {"node", kDriver, site, kNodeModules, out, query};
    command.insert(command.end(), more.begin(), more.end());
    auto driver = ChildProcess::start(command, {}, path("driver.out"), path("driver.err"));
    const auto code = driver.wait_for(std::chrono::seconds(150));
    if (!code) driver.kill_now();
    EXPECT_EQ(code, 0) << read_text_file(path("driver.err"));
    return out;
  }

  // What the page showed at each address (page_driver.mjs --addresses):
  // its board's faults, one a line, and the driver's name=value lines.
  struct Shown {
    std::string faults;
    std::string facts;
  };
  std::vector<Shown> open_addresses(const std::string& site, const std::vector<std::string>& addresses) {
    std::string list;
    for (const auto& address : addresses) list += address + "\n";
    const std::string file = path("addresses.txt");
    write_text_file(file, list);
    const std::string page = open_page("--addresses", site, {file});
    std::vector<Shown> found;
    for (size_t i = 0; i < addresses.size(); ++i)
      found.push_back({read_text_file(page + "/board-" + std::to_string(i) + ".faults"),
                       read_text_file(page + "/board-" + std::to_string(i) + ".txt")});
    return found;
  }
  // The native headless program with `arguments`; its standard output.
  std::string native(const std::string& arguments) {
    const std::string command = std::string(STORMHARBOUR_BINARY) + " --headless " + arguments + " 2>/dev/null";
    return testing_support::shell_output(command);
  }

  fs::path dir_;
};

}  // namespace testing_support
