// The file every output is written through: a temporary of its own beside
// the target, put in place whole or not at all.
#include "host/capture/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using host::capture::OutputFile;

// Each test gets a fresh directory of its own, so names() shows exactly what OutputFile left
// there, stray temporaries included.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs this writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "output_file_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.insert(entry.path().filename().string());
    return found;
  }
  // Binary mode keeps every byte as written; a file that cannot be opened reads as "".
  static std::string slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(OutputFileTest, TheTemporaryIsShortFreshAndBesideTheTarget) {
  // 251 + 4 = 255 characters, the longest name common Linux file systems take: a temporary named
  // by adding to the target's name would not fit.
  const std::string target = (dir_ / (std::string(251, 'x') + ".png")).string();
  std::string error;
  auto first = OutputFile::create(target, error);
  ASSERT_TRUE(first) << error;
  // Made while the first is still open on the same target, so the two must not share a temporary.
  auto second = OutputFile::create(target, error);
  ASSERT_TRUE(second) << error;
  EXPECT_NE(first->temporary(), second->temporary());
  for (const auto* file : {first.get(), second.get()}) {
    EXPECT_EQ(fs::path(file->temporary()).parent_path(), dir_);
    EXPECT_LE(fs::path(file->temporary()).filename().string().size(), 26u);
  }
  ASSERT_TRUE(first->write("abc", 3));
  EXPECT_EQ(first->commit(), "");
  EXPECT_EQ(slurp(target), "abc");
  second.reset();  // never committed: its temporary goes
  EXPECT_EQ(names(), std::set<std::string>{fs::path(target).filename().string()});
}

TEST_F(OutputFileTest, ReplacesAFileWholeOrKeepsItWhenAskedTo) {
  const fs::path target = dir_ / "t.bin";
  // The unnamed stream closes at the end of this statement, so "old" is in the file before the
  // commit is tried.
  std::ofstream(target) << "old";
  std::string error;
  auto keep = OutputFile::create(target.string(), error);
  ASSERT_TRUE(keep) << error;
  keep->write("new", 3);
  const std::string refused = keep->commit(false);
  EXPECT_NE(refused.find(target.string()), std::string::npos) << refused;
  EXPECT_NE(refused.find("File exists"), std::string::npos) << refused;
  EXPECT_EQ(slurp(target), "old");
  // `keep` is still alive here, so the refused commit itself must have removed the temporary, not
  // the destructor.
  EXPECT_EQ(names(), std::set<std::string>{"t.bin"});

  auto replace = OutputFile::create(target.string(), error);
  ASSERT_TRUE(replace) << error;
  replace->write("newer", 5);
  // Written at an offset: a header brought up to date.
  replace->write_at("N", 1, 0);
  // The one byte at offset 0 replaces the "n" of "newer" without lengthening the file, so the size
  // stays 5.
  EXPECT_EQ(replace->size(), 5);
  EXPECT_EQ(replace->commit(), "");
  EXPECT_EQ(slurp(target), "Newer");
  EXPECT_EQ(names(), std::set<std::string>{"t.bin"});
}

TEST_F(OutputFileTest, WhatStandsAtTheTargetDecidesBeforeAnythingIsMade) {
  fs::create_directory(dir_ / "folder");
  // The link dangles, as nothing named "elsewhere" exists here; the refusal must come from the
  // link itself, not from what it points to.
  fs::create_symlink("elsewhere", dir_ / "link");
  struct Refusal {
    std::string path, reason;
  };
  // The last path's name has 256 characters, one past the 255 that the first test's target just
  // fits.
  for (const Refusal& r : {Refusal{(dir_ / "folder").string(), "it is a folder, not a regular file"},
                           Refusal{(dir_ / "link").string(), "it is a symbolic link, not a regular file"},
                           Refusal{(dir_ / "missing" / "x").string(), "No such file or directory"},
                           Refusal{(dir_ / std::string(256, 'y')).string(), "File name too long"}}) {
    std::string error;
    EXPECT_FALSE(OutputFile::create(r.path, error));
    EXPECT_EQ(error, "cannot write " + r.path + ": " + r.reason);
  }
  // Refused targets leave no temporary behind, and the "missing" folder is not created on the way.
  EXPECT_EQ(names(), (std::set<std::string>{"folder", "link"}));
}

}  // namespace
