/*
 * Builds the site in a hidden folder beside the target and moves it into place once it is
 * complete. write_site finds the page's files, has check_site_folder judge the target, copies the
 * page through read_file and write_file, adds the board, the DOS program and the mark, and then
 * renames. Errors travel as strings, empty for success. Once the fresh folder is made, a reported
 * failure goes through give_up, which removes it, so the target is touched by the last step only.
 */
#include "host/board/site_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "board/site_page.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// A folder this program wrote holds its mark (board/site_page.h), so that
// it can be replaced whole and no other folder ever is.
constexpr const char* kMark = board::kSiteMarkFile;
constexpr const char* kBoardFile = board::kSiteBoardFile;

// The page's files: beside the program in a build tree (build-web/site,
// made by tools/web/build-site.sh), or where the package installs them
// (share/stormharbour/web).
std::optional<fs::path> page_folder() {
  // Starts from the program's own place, not the current folder. For a program in /usr/lib/x the
  // second candidate is /usr/share/stormharbour/web; the first that holds both files wins.
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const fs::path here = program.parent_path();
  for (const fs::path& candidate : {here / ".." / "build-web" / "site", here / ".." / ".." / "share" / "stormharbour" / "web"})
    if (fs::is_regular_file(candidate / "index.html", error) && fs::is_regular_file(candidate / "intro.wasm", error))
      return fs::weakly_canonical(candidate, error);
  return std::nullopt;
}

// Reads errno, so it must be called before anything else that can change it, such as close.
std::string failure(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

std::string read_file(const fs::path& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure("cannot read", path);
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const std::string error = failure("cannot read", path);
      close(fd);
      return error;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return {};
}

// A new file in the fresh folder, written and flushed to the disk.
std::string write_file(const fs::path& path, const std::string& bytes) {
  // O_EXCL refuses a name that already exists, so no file of the site is written twice.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return failure("cannot write", path);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const std::string error = failure("cannot write", path);
      close(fd);
      return error;
    }
    done += static_cast<size_t>(put);
  }
  if (fsync(fd) != 0) {
    const std::string error = failure("cannot write", path);
    close(fd);
    return error;
  }
  // close can still report a failed write, so its result counts too.
  if (close(fd) != 0) return failure("cannot write", path);
  return {};
}

bool is_empty_folder(const fs::path& folder) {
  std::error_code error;
  return fs::is_empty(folder, error) && !error;
}

}  // namespace

std::string check_site_folder(const std::string& folder) {
  const fs::path path(folder);
  struct stat info {};
  // lstat looks at a link itself, so a symbolic link to a folder, named without a trailing slash,
  // is refused below.
  if (lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return failure("cannot look at", path) + " (--make-site)";
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (access(parent.c_str(), W_OK | X_OK) != 0)
      return failure("cannot make the folder " + folder + " in", parent) + " (--make-site)";
    return {};
  }
  if (!S_ISDIR(info.st_mode))
    return "--make-site " + folder + " is not a folder: give a new folder, an empty one or one it wrote before";
  std::error_code error;
  if (!is_empty_folder(path) && !fs::is_regular_file(path / kMark, error))
    return "--make-site " + folder +
           " holds files that --make-site did not write: give a new folder, an empty one or one it wrote before";
  const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (access(parent.c_str(), W_OK | X_OK) != 0) return failure("cannot replace the folder " + folder + " in", parent) + " (--make-site)";
  return {};
}

std::string write_site(const std::string& folder, const SiteBoard& board) {
  const auto pages = page_folder();
  if (!pages)
    return "this program has no web page to write from: build it with tools/web/build-site.sh, or install the package";
  std::string error = check_site_folder(folder);
  if (!error.empty()) return error;

  fs::path target = fs::path(folder);
  // A trailing slash leaves an empty last name: out/site/ becomes out/site, with out as the parent
  // and out/.site.part- plus six characters as the fresh folder.
  if (target.filename().empty()) target = target.parent_path();
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Made in the target's parent, because rename cannot cross file systems.
  std::string pattern = (parent / ("." + target.filename().string() + ".part-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return failure("cannot make a folder in", parent);
  const fs::path fresh(pattern);
  // The message is built before this runs, so remove_all cannot disturb its errno.
  auto give_up = [&](const std::string& message) {
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    return message;
  };
  // mkdtemp makes the folder for its owner alone; a site is for a server.
  const mode_t mask = umask(0);
  umask(mask);
  // umask can only be read by setting it, hence the two calls; a mask of 022 gives the folder
  // 0755.
  if (chmod(fresh.c_str(), 0777 & ~mask) != 0) return give_up(failure("cannot open up", fresh));

  std::error_code list_error;
  for (const fs::directory_entry& entry : fs::directory_iterator(*pages, list_error)) {
    const std::string name = entry.path().filename().string();
    // A STORMHBR.COM or board file in the page folder is left out; the ones for this site are
    // added below, where write_file would refuse a name already taken.
    if (!entry.is_regular_file() || name.starts_with(".") || name.ends_with(".board") || name == "STORMHBR.COM") continue;
    std::string bytes;
    error = read_file(entry.path(), bytes);
    if (error.empty()) {
      if (name == "index.html" && !board.file.empty()) bytes = board::site_index_page(bytes, board.board);
      error = write_file(fresh / name, bytes);
    }
    if (!error.empty()) return give_up(error);
  }
  // A folder that cannot be opened gives an empty loop, so the error is looked at afterwards.
  if (list_error) return give_up("cannot list " + pages->string() + ": " + list_error.message());
  if (!board.file.empty()) error = write_file(fresh / kBoardFile, board.file);
  if (error.empty() && !board.dos_program.empty())
    error = write_file(fresh / "STORMHBR.COM", std::string(board.dos_program.begin(), board.dos_program.end()));
  if (error.empty()) error = write_file(fresh / kMark, board::kSiteMarkText);
  if (!error.empty()) return give_up(error);

  // Into place in one step: the new folder, or the old one's exchange.
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0) {
    if (rename(fresh.c_str(), target.c_str()) != 0) return give_up(failure("cannot put the site at", target));
    return {};
  }
  // The exchange swaps the two names atomically, so a reader finds either the old site or the new
  // one under the target's name; when it fails, the old site is still in place.
  if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    return give_up(failure("cannot put the site in place of", target));
  std::error_code ignored;
  fs::remove_all(fresh, ignored);  // the old site, now under the fresh name
  return {};
}

}  // namespace host
