// The program as people install it: `cmake --install` into a scratch root,
// the Debian package that cpack makes checked by lintian and unpacked into
// another, the installed program run headless in each, and the manual page
// read by the man tools.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/sound_files.h"
#include "support/vgm_file.h"

namespace {

namespace fs = std::filesystem;
using testing_support::shell_output;

// Drives the real tools through the shell and judges them by exit status, output text and the
// files they leave. The install test and the package test each work in a Scratch folder and end by
// handing the program they find there to run_installed. The package test is one chain in which
// each step needs the one before: build the .deb, read its control fields, lint it, unpack it,
// compare its files, run its program. The manual page tests read the page in the source tree, so
// they need no install.
const fs::path kManPage = fs::path(SOURCE_DIR) / "docs" / "stormharbour.1";

// A folder of this test's own, gone afterwards.
struct Scratch {
  fs::path path;
  // The process id keeps test processes that run at the same time out of each other's folders.
  explicit Scratch(const std::string& name)
      : path(fs::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    // An earlier process with the same id may have been killed before its destructor ran, so
    // leftovers go first; an old .deb or log could otherwise pass for a new one.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Scratch() { fs::remove_all(path); }
};

int status_of(const std::string& command) {
  // std::system gives a wait status, not an exit code, so it has to be unpacked. A shell ended by
  // a signal becomes -1, which no comparison with 0 accepts. For a pipeline the status is that of
  // its last command.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The installed program, run headless for a picture and a VGM.
void run_installed(const fs::path& program, const fs::path& scratch) {
  // A failed ASSERT leaves only this helper, not the test that called it, which is why both
  // callers make this their last step.
  ASSERT_TRUE(fs::is_regular_file(program)) << program;
  const fs::path png = scratch / "shot.png", vgm = scratch / "song.vgm";
  // Standard output goes to the file first and standard error then follows it, so out.txt holds
  // both for the failure message and the banner search. The paths are not quoted, so they must not
  // contain spaces.
  const std::string command = program.string() + " --headless --seconds 3 --screenshot " + png.string() +
                              " --vgm-capture " + vgm.string() + " >" + (scratch / "out.txt").string() + " 2>&1";
  EXPECT_EQ(status_of(command), 0) << testing_support::read_text_file((scratch / "out.txt").string());
  EXPECT_NE(testing_support::read_text_file((scratch / "out.txt").string()).find("STORMHARBOUR BBS"),
            std::string::npos);
  EXPECT_GT(fs::file_size(png), 100u);
  // Parsing the capture shows more than its size would: the file must be readable as a VGM and
  // hold over 100 writes.
  EXPECT_GT(testing_support::parse_vgm(testing_support::read_file(vgm.string())).writes.size(), 100u);
}

TEST(Package, CmakeInstallPutsTheProgramAndItsManualPageInPlace) {
  Scratch root("install_root");
  const std::string log = (root.path / "install.txt").string();
  // DESTDIR is put in front of the /usr prefix, so /usr/bin/stormharbour lands in usr/bin below
  // the scratch root and the system's own /usr stays untouched.
  ASSERT_EQ(status_of("DESTDIR=" + root.path.string() + " cmake --install " + BUILD_DIR + " --prefix /usr >" + log +
                      " 2>&1"),
            0)
      << testing_support::read_text_file(log);
  const fs::path page = root.path / "usr/share/man/man1/stormharbour.1.gz";
  ASSERT_TRUE(fs::is_regular_file(page));
  // The page is installed compressed, so it is unpacked before it is compared with its source.
  EXPECT_EQ(shell_output("gzip -dc " + page.string()), testing_support::read_text_file(kManPage.string()));
  run_installed(root.path / "usr/bin/stormharbour", root.path);
}

// What a package holds beyond the program: each file, and what it must be
// the same as.
struct PackagedFile {
  std::string path;      // in the package, from /
  std::string original;  // the built or source file it is a copy of, or empty
};

// An entry with an empty original, here the scalable icon and the changelog, is checked only for
// being there and not being empty. The others must match their original byte for byte.
std::vector<PackagedFile> packaged_files() {
  const std::string build = BUILD_DIR, source = SOURCE_DIR, site = source + "/build-web/site/";
  std::vector<PackagedFile> files = {
      {"usr/share/applications/stormharbour.desktop", source + "/packaging/stormharbour.desktop"},
      {"usr/share/icons/hicolor/scalable/apps/stormharbour.svg", ""},
      {"usr/share/doc/stormharbour/copyright", source + "/packaging/copyright"},
      {"usr/share/doc/stormharbour/changelog.gz", ""},
      {"usr/share/stormharbour/STORMHBR.COM", build + "/dos/STORMHBR.COM"},
      {"usr/share/stormharbour/STORMHBR.CONF", source + "/src/pc/dos/STORMHBR.CONF"},
      {"usr/share/stormharbour/web/index.html", site + "index.html"},
      {"usr/share/stormharbour/web/intro.wasm", site + "intro.wasm"},
      {"usr/share/stormharbour/web/page.js", site + "page.js"},
      {"usr/share/stormharbour/web/gm-instruments.sf2", site + "gm-instruments.sf2"},
  };
  for (const std::string size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
    // The build folder keeps the icons under the same relative path as usr/share does, so one
    // string serves both sides, as in icons/hicolor/16x16/apps/stormharbour.png.
    const std::string icon = "icons/hicolor/" + size + "/apps/stormharbour.png";
    files.push_back({"usr/share/" + icon, build + "/" + icon});
  }
  return files;
}

TEST(Package, TheDebianPackageNamesDebianPackagesAndItsProgramRuns) {
  Scratch work("deb_package");
  const std::string log = (work.path / "cpack.txt").string();
  ASSERT_EQ(status_of("cd " + work.path.string() + " && cpack -G DEB --config " + BUILD_DIR +
                      "/CPackConfig.cmake -B " + work.path.string() + " >" + log + " 2>&1"),
            0)
      << testing_support::read_text_file(log);
  fs::path deb;
  // The package is found by its extension, so its version and architecture need not be known here.
  // An empty path afterwards means that cpack made none.
  for (const auto& entry : fs::directory_iterator(work.path))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << testing_support::read_text_file(log);

  EXPECT_EQ(shell_output("dpkg-deb -f " + deb.string() + " Package"), "stormharbour\n");
  // Every dependency is a package of this Debian, installed here since the
  // program was built against it.
  const std::string depends = shell_output("dpkg-deb -f " + deb.string() + " Depends");
  std::set<std::string> names;
  // Group 1 is the name, followed by an optional version in brackets and then a comma or the end.
  // From "zlib1g (>= 1.0), librtmidi6" it takes zlib1g and librtmidi6; the 1.0 is passed over
  // because a closing bracket follows it.
  const std::regex entry(R"(([a-z0-9][a-z0-9+.-]+)(\s*\([^)]*\))?\s*(,|\n|$))");
  for (auto it = std::sregex_iterator(depends.begin(), depends.end(), entry); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  for (const char* library : {"libsdl2-2.0-0", "libfluidsynth3", "zlib1g", "librtmidi6", "libasound2"})
    EXPECT_TRUE(names.count(library)) << library << " not in " << depends;
  for (const auto& name : names)
    EXPECT_EQ(status_of("dpkg-query -W -f='${Status}' " + name + " 2>/dev/null | grep -q 'install ok installed'"), 0)
        << name << " is not an installed Debian package";
  EXPECT_NE(shell_output("dpkg-deb -f " + deb.string() + " Recommends").find("fluid-soundfont-gm"), std::string::npos);

  // Debian's own checks: no error and no warning.
  const std::string lintian = shell_output("lintian --fail-on error,warning " + deb.string() + " 2>&1; echo status $?");
  EXPECT_NE(lintian.find("status 0\n"), std::string::npos) << lintian;
  EXPECT_EQ(lintian.find("E: "), std::string::npos) << lintian;
  EXPECT_EQ(lintian.find("W: "), std::string::npos) << lintian;

  const fs::path root = work.path / "root";
  // dpkg -x only unpacks the files; it runs no maintainer scripts and registers nothing with the
  // system.
  ASSERT_EQ(status_of("dpkg -x " + deb.string() + " " + root.string()), 0);
  const fs::path program = root / "usr/bin/stormharbour";
  // Stripped, the command and the program it starts: no symbol table, no
  // debug information.
  for (const fs::path& binary : {program, root / "usr/lib/stormharbour/stormharbour-run"}) {
    // This must come before the count below, since grep would also print 0 for a file that readelf
    // could not open.
    ASSERT_TRUE(fs::is_regular_file(binary)) << binary;
    EXPECT_EQ(shell_output("readelf -S -W " + binary.string() + " | grep -c -E '\\.(symtab|debug_)'"), "0\n")
        << binary;
  }
  EXPECT_EQ(shell_output("gzip -dc " + (root / "usr/share/man/man1/stormharbour.1.gz").string()),
            testing_support::read_text_file(kManPage.string()));
  EXPECT_EQ(shell_output("desktop-file-validate " + (root / "usr/share/applications/stormharbour.desktop").string() +
                         " 2>&1; echo status $?"),
            "status 0\n");
  for (const PackagedFile& file : packaged_files()) {
    const fs::path installed = root / file.path;
    ASSERT_TRUE(fs::is_regular_file(installed)) << file.path << " is not in the package";
    EXPECT_GT(fs::file_size(installed), 0u) << file.path;
    if (!file.original.empty()) {
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
      EXPECT_TRUE(testing_support::read_file(installed.string()) == testing_support::read_file(file.original))
          << file.path << " is not " << file.original;
    }
  }
  // The manual page says where the DOS program, its settings and the page are.
  const std::string shown = shell_output("LC_ALL=C MANWIDTH=200 man -l " + kManPage.string() + " 2>/dev/null | col -b");
  // The page was rendered 200 columns wide so that a long path is not split across lines, and col
  // -b removed the overstriking that would break up the words.
  for (const char* path : {"/usr/share/stormharbour/STORMHBR.COM", "/usr/share/stormharbour/STORMHBR.CONF",
                           "/usr/share/stormharbour/web/"})
    EXPECT_NE(shown.find(path), std::string::npos) << path << " is not in the manual page";
  run_installed(program, work.path);
}

TEST(ManualPage, RendersWithoutWarnings) {
  const std::string page = kManPage.string();
  // With -z groff prints no page, so whatever is captured is a warning.
  EXPECT_EQ(shell_output("groff -ww -z -man " + page + " 2>&1"), "");
  // The order of the redirections matters: standard error takes over the captured stream before
  // standard output is thrown away. The other way round both would be lost.
  EXPECT_EQ(shell_output("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + page + " 2>&1 >/dev/null"), "");
  EXPECT_EQ(shell_output("lexgrog " + page), page + ": \"stormharbour - the StormHarbour BBS intro on an emulated PC\"\n");
  if (status_of("command -v mandoc >/dev/null") == 0)
    EXPECT_EQ(shell_output("mandoc -T lint -W warning " + page + " 2>&1"), "");
  else
    ADD_FAILURE() << "mandoc is not installed (tools/install-deps.sh installs it)";
}

TEST(ManualPage, DescribesEveryOptionOfHelpAndItsSections) {
  const std::string help = shell_output(std::string(STORMHARBOUR_BINARY) + " --help");
  // The page as man shows it, hyphens plain.
  const std::string shown = shell_output("LC_ALL=C MANWIDTH=200 man -l " + kManPage.string() + " 2>/dev/null | col -b");
  const std::regex option(R"(--[a-z][a-z-]+)");
  size_t options = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
    EXPECT_NE(shown.find(it->str()), std::string::npos) << it->str() << " is not in the manual page";
    // Counts mentions, not distinct options: a name that the help gives twice is checked and
    // counted twice.
    ++options;
  }
  // If the program printed no help, the loop would check nothing and pass, so a minimum count is
  // required.
  EXPECT_GT(options, 20u);
  for (const char* section : {"OPTIONS", "KEYS", "FILES", "EXIT STATUS", "EXAMPLES"})
    EXPECT_NE(shown.find(std::string("\n") + section + "\n"), std::string::npos) << section;
}

}  // namespace
