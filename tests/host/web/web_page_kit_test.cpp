// The board kit (kit.html) in headless Chromium, driven as a visitor would
// (kit_driver.mjs): a change typed into the board file shows in the
// preview as the native program draws the same board; the form and the
// file show each other; the kit's files are those of --make-com,
// --write-board and --make-site; its link plays the board on the intro
// page; bad boards get the native faults at their places; hostile links
// run nothing and put nothing into the page; the board is kept until
// "Start again".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_reader.h"
#include "board/closing_export.h"
#include "board/utf8.h"
#include "host/web/link_fragment.h"
#include "host/web/web_page.h"
#include "support/child_process.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_text_file;
using testing_support::WebPage;
using testing_support::write_text_file;

const fs::path kBoards = fs::path(SOURCE_DIR) / "tests/data/boards";
const std::string kKitDriver = std::string(SOURCE_DIR) + "/tests/host/web/kit_driver.mjs";

// Two typed changes: the board's name and the first page's first line.
const char kNameAndLine[] = R"({"edits": [
  {"in": "board-text", "select": "STORMHARBOUR", "type": "NIGHT OWL"},
  {"in": "board-text", "select": "THE WORLD HQ OF SALTGLASS", "type": "THE WORLD HQ OF OWLS"}]})";

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

class WebPageKit : public WebPage {
 protected:
  // kit_driver.mjs with a scenario; the folder it wrote.
  std::string kit(const std::vector<std::string>& scenario) {
    const std::string out = path("kit");
    fs::remove_all(out);
    std::vector<std::string> command = {"node", kKitDriver, testing_support::kSite, testing_support::kNodeModules, out};
    command.insert(command.end(), scenario.begin(), scenario.end());
    auto driver = testing_support::ChildProcess::start(command, {}, path("kit.out"), path("kit.err"));
    const auto code = driver.wait_for(std::chrono::seconds(150));
    if (!code) driver.kill_now();
    EXPECT_EQ(code, 0) << read_text_file(path("kit.err"));
    EXPECT_NE(read_text_file(out + "/result.json").find("\"errors\": []"), std::string::npos)
        << read_text_file(out + "/result.json");
    return out;
  }
  std::string edited(const std::string& query, const std::string& edits) {
    write_text_file(path("edits.json"), edits);
    return kit({"edit", query, path("edits.json")});
  }

  // The native program's frame `frame` of `board` ("" for the built-in one).
  testing_support::IndexedImage native_frame(const std::string& board, long frame) {
    const std::string png = path("native-" + std::to_string(frame) + ".png");
    native((board.empty() ? "" : "--board " + board) + " --frames " + std::to_string(frame) + " --midi none --screenshot " + png);
    return testing_support::read_indexed_png(png);
  }
  void expect_native_png(const std::string& png, const std::string& board, long frame) {
    const auto shown = testing_support::read_indexed_png(png);
    const auto expected = native_frame(board, frame);
    EXPECT_EQ(shown.palette, expected.palette) << png;
    EXPECT_TRUE(shown.pixels == expected.pixels) << png << " differs from the native frame " << frame;
  }
  // The canvas's RGBA against the native picture through its palette.
  void expect_native_canvas(const std::string& rgba_file, const std::string& board, long frame) {
    const std::string rgba = read_text_file(rgba_file);
    const auto expected = native_frame(board, frame);
    ASSERT_EQ(rgba.size(), expected.pixels.size() * 4);
    size_t differing = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
      const auto& colour = expected.palette[expected.pixels[i]];
      for (size_t c = 0; c < 3; ++c) differing += static_cast<uint8_t>(rgba[4 * i + c]) != colour[c];
    }
    EXPECT_EQ(differing, 0u) << "the preview differs from the native frame " << frame;
  }
  long number_after(const std::string& text, const std::string& key) {
    const auto at = text.find("\"" + key + "\": \"");
    EXPECT_NE(at, std::string::npos) << key << " in " << text;
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + key.size() + 5, nullptr, 10);
  }
};

TEST_F(WebPageKit, TypedChangesShowInThePreviewAsTheNativeProgramDrawsThem) {
  const std::string out = edited("frames=1300", kNameAndLine);
  const std::string board = out + "/board.txt";
  const std::string text = read_text_file(board);
  EXPECT_NE(text.find("board \"NIGHT OWL\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("line \"THE WORLD HQ OF OWLS\"\n"), std::string::npos) << text;
  // By frame 1300 the head and the first page line are typed: the frame
  // is not the built-in board's.
  EXPECT_FALSE(native_frame(board, 1300).pixels == native_frame("", 1300).pixels);
  expect_native_canvas(out + "/preview.rgba", board, 1300);
  expect_native_png(out + "/download-still", board, 1300);
  // The form shows what the file now says.
  const std::string form = read_text_file(out + "/form.json");
  EXPECT_NE(form.find("\"field-name\": \"NIGHT OWL\""), std::string::npos) << form;
  EXPECT_NE(form.find("\"field-page-0-line-0\": \"THE WORLD HQ OF OWLS\""), std::string::npos) << form;
}

class WebPageKitLive : public WebPageKit, public ::testing::WithParamInterface<bool> {};

// Silent, on the page's clock; or with sound, in the audio worklet.
TEST_P(WebPageKitLive, ThePreviewRestartsWithTheChangeFromItsFirstFrame) {
  const bool sound = GetParam();
  const std::string out = edited("", std::string(R"({"atLeastFrame": 160, "sound": )") + (sound ? "true" : "false") +
                                         R"(, "edits": [{"in": "board-text", "select": "STORMHARBOUR", "type": "NIGHT OWL"}]})");
  const std::string board = out + "/board.txt";
  const std::string preview = read_text_file(out + "/preview.json");
  EXPECT_GE(number_after(preview, "runs"), 2) << preview;
  EXPECT_NE(preview.find("\"changeMs\""), std::string::npos) << preview;
  // The name is typed by frame 160, and the frame is the native one.
  const long frame = number_after(preview, "frame");
  ASSERT_GE(frame, 160) << preview;
  expect_native_canvas(out + "/preview.rgba", board, frame);
  // "Still of this frame": the virtual clock's picture of the frame shown.
  const std::string result = read_text_file(out + "/result.json");
  const auto at = result.find("my-frame-");
  ASSERT_NE(at, std::string::npos) << result;
  const long still = std::strtol(result.c_str() + at + 9, nullptr, 10);
  EXPECT_GE(still, frame);
  expect_native_png(out + "/download-still", board, still);
  EXPECT_NE(result.find(sound ? "\"soundOn\": true" : "\"soundOn\": false"), std::string::npos) << result;
  if (sound) {
    EXPECT_NE(preview.find("\"sound\": \"fm and general midi\""), std::string::npos) << preview;
  }
}

INSTANTIATE_TEST_SUITE_P(Sound, WebPageKitLive, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "WithSound" : "Silent"; });

// Every change made in the form lands in the file, as the few characters
// of its field (the comments and everything else stand), and an edit of the
// file shows in the form.
TEST_F(WebPageKit, TheFormAndTheFileShowEachOther) {
  const std::string out = edited("frames=200", R"({"edits": [
    {"in": "field-name", "type": "kaos zone"},
    {"click": "field-font"},
    {"in": "field-theme", "choose": "amber"},
    {"in": "field-page-1-line-0", "type": "zmodem - 7 nodes"},
    {"click": "add-line-0"},
    {"type": "{wait 2}new"},
    {"in": "board-text", "select": "slogan \"IN TOWN!\"", "type": "slogan \"IN THE ZONE!\""}]})");
  std::string expected = board::builtin_board_text();
  auto replace = [&](const std::string& from, const std::string& to) {
    const auto at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("board \"STORMHARBOUR\"", "board \"KAOS ZONE\"");
  replace("slogan \"IN TOWN!\" at 230,60\n", "slogan \"IN THE ZONE!\" at 230,60\nfont full\ntheme amber\n");
  replace("line \"GREYWATER - NHQ\"", "line \"ZMODEM - 7 NODES\"");
  replace("line \"DISTRO SITE OF RUSTBELL\"\n", "line \"DISTRO SITE OF RUSTBELL\"\nline \"{wait 2}NEW\"\n");
  EXPECT_EQ(read_text_file(out + "/board.txt"), expected);
  const std::string form = read_text_file(out + "/form.json");
  for (const char* shown : {"\"field-slogan-2\": \"IN THE ZONE!\"", "\"field-theme\": \"amber\"", "\"field-font\": true",
                            "\"field-page-0-line-4\": \"{wait 2}NEW\"", "\"field-name\": \"KAOS ZONE\""})
    EXPECT_NE(form.find(shown), std::string::npos) << shown << " in " << form;
  // Frame 200: the name typed in the amber theme's colours.
  expect_native_canvas(out + "/preview.rgba", out + "/board.txt", 200);
}

TEST_F(WebPageKit, ItsFilesAreTheNativeCommandsFiles) {
  const std::string out = edited("frames=1300", kNameAndLine);
  const std::string board = out + "/board.txt";
  const std::string result = read_text_file(out + "/result.json");
  for (const char* id : {"download-com", "download-board", "download-normal", "download-ans", "download-txt", "download-site"})
    EXPECT_NE(result.find(std::string("\"") + id + "\": {\n   \"scheme\": \"blob\""), std::string::npos) << id << result;
  EXPECT_NE(result.find("\"name\": \"NIGHTOWL.COM\""), std::string::npos) << result;

  ASSERT_EQ(testing_support::shell_output(std::string(STORMHARBOUR_BINARY) + " --board " + board + " --make-com " +
                                          path("NATIVE.COM") + " --write-board " + path("native.board") + " 2>&1"),
            "");
  const std::string com = read_text_file(out + "/download-com");
  ASSERT_GT(com.size(), 30000u);
  EXPECT_TRUE(com == read_text_file(path("NATIVE.COM"))) << "the kit's .COM is not --make-com's";
  EXPECT_EQ(read_text_file(out + "/download-normal"), read_text_file(path("native.board")));
  EXPECT_EQ(read_text_file(out + "/download-board"), read_text_file(board));

  // The closing text as the board library makes it natively; the ANSI
  // screen's SAUCE record carries the browser's date.
  const board::BoardReading reading = board::read_board(read_text_file(board), board);
  ASSERT_TRUE(reading.ok());
  const auto cp437 = board::closing_text_cp437(reading.board);
  EXPECT_EQ(read_text_file(out + "/download-txt"), std::string(cp437.begin(), cp437.end()));
  const std::string ansi = read_text_file(out + "/download-ans");
  const auto sauce = ansi.rfind("SAUCE00");
  ASSERT_NE(sauce, std::string::npos);
  const std::string date = ansi.substr(sauce + 82, 8);
  EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
  const auto expected_ansi = board::closing_text_ansi(reading.board, date);
  EXPECT_EQ(ansi, std::string(expected_ansi.begin(), expected_ansi.end()));
}

// The site's .zip unpacks (Debian's unzip) to what --make-site writes for
// the board, and served it plays the board; the copied link opens the
// intro page with it, and the embed snippet frames that page.
TEST_F(WebPageKit, ItsSiteAndItsLinkPlayTheBoardOnTheIntroPage) {
  const std::string out = edited("frames=1300", kNameAndLine);
  const std::string board = out + "/board.txt";
  const std::string unpacked = path("unpacked");
  ASSERT_EQ(std::system(("unzip -q " + out + "/download-site -d " + unpacked).c_str()), 0);
  const fs::path zipped = fs::path(unpacked) / "my-site";
  ASSERT_TRUE(fs::is_directory(zipped));
  const std::string made = path("made");
  ASSERT_EQ(testing_support::shell_output(std::string(STORMHARBOUR_BINARY) + " --board " + board + " --make-site " + made + " 2>&1"), "");
  const auto names = files_in(made);
  EXPECT_EQ(files_in(zipped), names);
  for (const auto& name : names)
    EXPECT_TRUE(read_text_file((zipped / name).string()) == read_text_file(made + "/" + name)) << name;
  ASSERT_NE(std::find(names.begin(), names.end(), "kit.html"), names.end()) << "the site carries the kit";
  expect_native_png(open_page("frames=1300", zipped.string()) + "/picture.png", board, 1300);

  const std::string link = read_text_file(out + "/share-link.txt");
  const auto fragment = link.find("/index.html#board=1.");
  ASSERT_NE(fragment, std::string::npos) << link;
  EXPECT_EQ(link.rfind("http://127.0.0.1:", 0), 0u) << link;
  expect_native_png(open_page("frames=1300#" + link.substr(fragment + 12)) + "/picture.png", board, 1300);
  const std::string embed = read_text_file(out + "/embed.txt");
  EXPECT_EQ(embed.rfind("<iframe src=\"" + link + "\" width=\"640\" height=\"508\" title=\"NIGHT OWL BBS intro\"", 0), 0u) << embed;
  EXPECT_NE(embed.find(" allow=\"fullscreen; autoplay\""), std::string::npos) << embed;
}

// Each bad board of the native table, opened as a file and (when its bytes
// are text) pasted into the editor: the lines the native program prints,
// each at its line and column, where a click puts the caret.
TEST_F(WebPageKit, BadBoardsGetTheNativeFaultsAtTheirPlaces) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kBoards / "bad"))
    if (entry.path().extension() == ".faults") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  std::string list = "[";
  std::vector<bool> pasted;
  for (const auto& name : names) {
    const std::string file = path(name + ".board");
    if (name == "huge") {
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, 100 << 20), 0);
      close(fd);
    } else {
      fs::copy_file(kBoards / "bad" / (name + ".board"), file);
    }
    const std::string text = name == "huge" ? "" : read_text_file(file);
    pasted.push_back(name != "huge" && board::first_invalid_utf8(text) == std::string::npos);
    list += std::string(list.size() > 1 ? "," : "") + "{\"file\": " + json_string(file) +
            (pasted.back() ? ", \"text\": " + json_string(text) : "") + "}";
  }
  write_text_file(path("boards.json"), list + "]");
  const std::string out = kit({"boards", path("boards.json")});
  ASSERT_GT(std::count(pasted.begin(), pasted.end(), true), 10);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const std::string expected = read_text_file((kBoards / "bad" / (names[i] + ".faults")).string());
    for (const std::string run : {"opened", "pasted"}) {
      if (run == "pasted" && !pasted[i]) continue;
      SCOPED_TRACE(run);
      const std::string found = out + "/board-" + std::to_string(i) + "-" + run;
      EXPECT_EQ(read_text_file(found + ".faults"), expected);
      // Each item holds its button alone, and its place is the one its
      // text names; a click on the first puts the caret there.
      std::istringstream places(read_text_file(found + ".places"));
      std::istringstream texts(expected);
      std::string text, first;
      long line = 0, column = 0, elements = 0;
      while (places >> line >> column >> elements && std::getline(texts, text)) {
        EXPECT_EQ(elements, 1) << text;
        const std::string where = line == 0 ? names[i] + ".board: " : "line " + std::to_string(line) + ", column " + std::to_string(column) + ":";
        EXPECT_NE(text.find(where), std::string::npos) << where << " in " << text;
        if (first.empty()) first = std::to_string(line) + " " + std::to_string(column) + " focused\n";
      }
      if (first.rfind("0 ", 0) != 0) {
        EXPECT_EQ(read_text_file(found + ".caret"), first);
      }
    }
  }
}

struct HostileLink {
  const char* name;
  std::string fragment;
  const char* fault;  // in the faults shown
};

// Links into the kit from outside: the broken ones show what is wrong and
// run nothing, a board with markup in its name shows that as faults, as
// text; none puts markup into the page. A good board whose closing text
// holds markup runs, and puts none into the page either.
TEST_F(WebPageKit, HostileLinksRunNothingAndInjectNothing) {
  const std::string other = read_text_file((kBoards / "kaos_zone.board").string());
  std::string marked_name = other;
  const std::string name = "board \"KAOS ZONE\"";
  marked_name.replace(marked_name.find(name), name.size(), "board \"<img src=x onerror=alert(1)><script>document.title='owned'</script>\"");
  std::string marked_closing = other;
  const auto closing = marked_closing.find("\nclosing\n");
  ASSERT_NE(closing, std::string::npos);
  marked_closing.insert(closing + 9, "</textarea><img src=x onerror=document.title=1><script>document.title=2</script>\n");
  const std::vector<HostileLink> cases = {
      {"over-long", "board=1." + std::string(300000, 'A'), "too long"},
      {"not compressed", "board=1.AAAAAAAAAAAAAAAA", "not compressed data"},
      {"not base64url", "board=1.%3Cscript%3E", "base64url"},
      {"a bomb", testing_support::link_fragment(std::string(3 << 20, ' ')), "unpacks to more than 1,048,576"},
      {"markup in its name", testing_support::link_fragment(marked_name), "'<' is not in the font"},
      {"markup in its closing text", testing_support::link_fragment(marked_closing), nullptr},
  };
  std::string list;
  for (const auto& hostile : cases) list += "kit.html#" + hostile.fragment + "\n";
  write_text_file(path("links.txt"), list);
  const std::string out = kit({"links", path("links.txt")});
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string found = read_text_file(out + "/link-" + std::to_string(i) + ".json");
    for (const char* fact : {"\"images\": 0", "\"scripts\": 1", "\"iframes\": 0", "\"markupInFaults\": 0",
                             "\"title\": \"StormHarbour board kit\""})
      EXPECT_NE(found.find(fact), std::string::npos) << fact << " in " << found;
    if (cases[i].fault) {
      EXPECT_NE(found.find("\"runs\": \"none\""), std::string::npos) << found;
      EXPECT_NE(found.find("\"frame\": \"none\""), std::string::npos) << found;
      EXPECT_NE(found.find(cases[i].fault), std::string::npos) << found;
      EXPECT_EQ(found.find("download-com"), std::string::npos) << "a board with faults makes no program";
    } else {
      EXPECT_NE(found.find("\"runs\": \"1\""), std::string::npos) << found;
      EXPECT_NE(found.find("\"faults\": []"), std::string::npos) << found;
      EXPECT_NE(found.find("<script>document.title=2</script>"), std::string::npos) << "the editor holds it as text";
    }
  }
}

TEST_F(WebPageKit, TheBoardIsKeptBetweenVisitsUntilStartAgain) {
  const std::string out = kit({"storage"});
  const std::string builtin = board::builtin_board_text();
  EXPECT_EQ(read_text_file(out + "/storage-first.txt"), builtin) << "the kit starts with the built-in board";
  std::string kept = builtin;
  kept.replace(kept.find("STORMHARBOUR"), 12, "SAVED BOARD");
  EXPECT_EQ(read_text_file(out + "/storage-reloaded.txt"), kept);
  EXPECT_EQ(read_text_file(out + "/storage-started-again.txt"), builtin);
  EXPECT_EQ(read_text_file(out + "/storage-reloaded-again.txt"), builtin);
  const std::string said = read_text_file(out + "/storage.json");
  EXPECT_NE(said.find("kept in this browser"), std::string::npos) << said;
  EXPECT_NE(said.find("\"message\": \"Your board from your last visit.\""), std::string::npos) << said;
}

}  // namespace
