// A child's environment: this program's, with the settings it is given in
// place of those of the same name and nothing else changed.
#include "host/capture/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using host::capture::spawn;
using host::capture::wait_status;

TEST(ChildProcess, SettingsReplaceOrJoinTheEnvironment) {
  setenv("STORMHARBOUR_TEST_KEPT", "kept", 1);
  setenv("STORMHARBOUR_TEST_SET", "old", 1);
  setenv("STORMHARBOUR_TEST_SETTING", "prefix", 1);
  std::FILE* messages = std::tmpfile();
  ASSERT_NE(messages, nullptr);
  const pid_t child = spawn("/bin/sh", {"-c", "env | grep '^STORMHARBOUR_TEST_' | sort >&2"}, messages, {},
                            {"STORMHARBOUR_TEST_SET=new", "STORMHARBOUR_TEST_ADDED=1"});
  ASSERT_GT(child, 0);
  EXPECT_EQ(wait_status(child, "sh", std::nullopt), "");
  std::rewind(messages);
  std::string seen;
  for (int c; (c = std::fgetc(messages)) != EOF;) seen += static_cast<char>(c);
  std::fclose(messages);
  EXPECT_EQ(seen,
            "STORMHARBOUR_TEST_ADDED=1\nSTORMHARBOUR_TEST_KEPT=kept\nSTORMHARBOUR_TEST_SET=new\n"
            "STORMHARBOUR_TEST_SETTING=prefix\n");
  for (const char* name : {"STORMHARBOUR_TEST_KEPT", "STORMHARBOUR_TEST_SET", "STORMHARBOUR_TEST_SETTING"})
    unsetenv(name);
}

}  // namespace
