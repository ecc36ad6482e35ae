// The page with a board of its own: the site --make-site writes for another
// board shows the native program's frames, closing text and live picture
// for it; boards beside the page (?board=NAME) and in the link's fragment
// are read with the native faults, and a bad or hostile one runs nothing
// and puts nothing into the page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/web/link_fragment.h"
#include "host/web/web_page.h"
#include "support/child_process.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_text_file;
using testing_support::link_fragment;
using testing_support::WebPage;

const fs::path kBoards = fs::path(SOURCE_DIR) / "tests/data/boards";
const std::string kOtherBoard = (kBoards / "kaos_zone.board").string();

class WebPageBoard : public WebPage {
 protected:
  // The site --make-site writes for `board` ("" for the built-in one).
  std::string made_site(const std::string& board) {
    const std::string site = path("site");
    const std::string command = std::string(STORMHARBOUR_BINARY) + (board.empty() ? "" : " --board " + board) +
                                " --make-site " + site + " 2>&1";
    EXPECT_EQ(testing_support::shell_output(command), "");
    EXPECT_EQ(fs::exists(site + "/board.board"), !board.empty()) << command;
    return site;
  }
  void expect_native_picture(const std::string& page, const std::string& arguments) {
    native(arguments + " --midi none --screenshot " + path("native.png"));
    const auto shown = testing_support::read_indexed_png(page + "/picture.png");
    const auto expected = testing_support::read_indexed_png(path("native.png"));
    EXPECT_EQ(shown.palette, expected.palette) << arguments;
    EXPECT_TRUE(shown.pixels == expected.pixels) << "the page's picture differs from " << arguments;
  }
  // Ran nothing, showed its faults as text alone; the page keeps its own two
  // scripts (the early one and page.js) and no other.
  static void expect_refused(const Shown& found) {
    for (const char* fact : {"failed=true\n", "frame=none\n", "elementsInFaults=0\n", "scripts=2\n", "startShown=false\n"})
      EXPECT_NE(found.facts.find(fact), std::string::npos) << fact << " in\n" << found.facts;
  }
};

// The built-in board's site is the built page, file for file.
TEST_F(WebPageBoard, TheBuiltInBoardsSiteIsTheBuiltPage) {
  const std::string site = made_site("");
  std::vector<std::string> built;
  for (const auto& entry : fs::directory_iterator(testing_support::kSite)) built.push_back(entry.path().filename());
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(site))
    if (entry.path().filename() != ".stormharbour-site") made.push_back(entry.path().filename());
  std::sort(built.begin(), built.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, built);
  for (const auto& name : built) {
    EXPECT_TRUE(read_text_file(site + "/" + name) == read_text_file(testing_support::kSite + "/" + name)) << name;
  }
}

TEST_F(WebPageBoard, AnotherBoardsSiteShowsTheNativeFramesAndClosingText) {
  const std::string site = made_site(kOtherBoard);
  for (const long frames : {61L, 3000L}) {
    const std::string page = open_page("frames=" + std::to_string(frames), site);
    expect_native_picture(page, "--board " + kOtherBoard + " --frames " + std::to_string(frames));
  }
  const std::string page = open_page("frames=200&key", site);
  const std::string expected = native("--board " + kOtherBoard + " --frames 200 --midi none");
  ASSERT_NE(expected.find("KAOS ZONE"), std::string::npos) << expected;
  EXPECT_EQ(read_text_file(page + "/closing.txt"), expected);
  EXPECT_EQ(read_text_file(site + "/index.html").find("<title>StormHarbour"), std::string::npos)
      << "the page keeps the built-in board's title";
}

// The live run happens in the audio worklet's own module: the board's block
// goes there too.
TEST_F(WebPageBoard, ItsLiveRunWithSoundShowsTheNativeFrame) {
  const std::string site = made_site(kOtherBoard);
  const std::string page = open_page("--live", site);
  const std::string result = read_text_file(page + "/result.json");
  const auto at = result.find("\"pictureFrame\": ");
  ASSERT_NE(at, std::string::npos) << result;
  const long frame = std::strtol(result.c_str() + at + 16, nullptr, 10);
  ASSERT_GT(frame, 50) << result;
  expect_native_picture(page, "--board " + kOtherBoard + " --frames " + std::to_string(frame));
  EXPECT_NE(result.find("\"errors\": []"), std::string::npos) << result;
  EXPECT_NE(result.find("\"textsHeading\": \"KAOS ZONE, (555) 12-345-678\""), std::string::npos) << result;
}

TEST_F(WebPageBoard, ABoardInTheLinkPlaysAsItsFileDoes) {
  const std::string site = made_site("");
  const std::string page = open_page("frames=61#" + link_fragment(read_text_file(kOtherBoard)), site);
  expect_native_picture(page, "--board " + kOtherBoard + " --frames 61");
}

// Each bad board of the native table, beside the page: the same lines as
// the native program prints, nothing run, nothing put into the page.
TEST_F(WebPageBoard, BadBoardsGetTheNativeFaultsAndRunNothing) {
  const std::string site = made_site("");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kBoards / "bad"))
    if (entry.path().extension() == ".faults") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> addresses;
  for (const auto& name : names) {
    if (name == "huge") {
      const int fd = open((site + "/huge.board").c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, 100 << 20), 0);
      close(fd);
    } else {
      fs::copy_file(kBoards / "bad" / (name + ".board"), site + "/" + name + ".board");
    }
    addresses.push_back("index.html?frames=1&board=" + name);
  }
  const auto found = open_addresses(site, addresses);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    expect_refused(found[i]);
    EXPECT_EQ(found[i].faults, read_text_file((kBoards / "bad" / (names[i] + ".faults")).string()));
  }
}

struct Hostile {
  const char* name;
  std::string address;
  const char* message;  // in the page's line
};

// Links and names from outside: none of them fetches anything but a board
// beside the page, runs the intro, or writes markup into the page.
TEST_F(WebPageBoard, HostileLinksAndNamesRunNothingAndInjectNothing) {
  const std::string site = made_site("");
  std::string marked = read_text_file(kOtherBoard);
  const std::string name = "board \"KAOS ZONE\"";
  const auto at = marked.find(name);
  ASSERT_NE(at, std::string::npos);
  marked.replace(at, name.size(), "board \"<img src=x onerror=alert(1)><script>document.title='owned'</script>\"");
  const std::vector<Hostile> cases = {
      {"a path", "index.html?frames=1&board=../index", "?board= takes the name of a board file"},
      {"a link elsewhere", "index.html?frames=1&board=https:%2F%2Fexample.org%2Fx", "?board= takes the name"},
      {"no such board", "index.html?frames=1&board=nowhere", "No board to play: nowhere.board: 404"},
      {"not base64url", "index.html?frames=1#board=1.%3Cscript%3E", "base64url"},
      {"not compressed", "index.html?frames=1#board=1.AAAAAAAAAAAAAAAA", "not compressed data"},
      {"cut short", "index.html?frames=1#board=1.A", "cut short"},
      {"an unknown form", "index.html?frames=1#" + link_fragment("x", "2"), "a form this page does not know"},
      {"over-long", "index.html?frames=1#board=1." + std::string(300000, 'A'), "too long"},
      {"a bomb", "index.html?frames=1#" + link_fragment(std::string(3 << 20, ' ')), "unpacks to more than 1,048,576"},
      {"markup in its texts", "index.html?frames=1#" + link_fragment(marked), "This board cannot be played"},
  };
  std::vector<std::string> addresses;
  for (const auto& hostile : cases) addresses.push_back(hostile.address);
  const auto found = open_addresses(site, addresses);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    expect_refused(found[i]);
    EXPECT_NE((found[i].facts + found[i].faults).find(cases[i].message), std::string::npos) << found[i].facts;
    EXPECT_NE(found[i].facts.find("title=StormHarbour BBS\n"), std::string::npos) << found[i].facts;
  }
  EXPECT_NE(found.back().faults.find("'<' is not in the font"), std::string::npos) << "the markup is shown as the fault it is";
}

}  // namespace
