/*
 * Looks for file names that would make a run fail or destroy something, before the run starts.
 * Outputs and inputs are gathered with the option that named them, then compared with each other,
 * then tried one by one, and the site folder comes last. The first problem found is returned as a
 * message; an empty string means none.
 */
#include "host/native/output_check.h"

#include <sys/stat.h>

#include <cctype>

#include <filesystem>
#include <optional>
#include <vector>

#include "host/board/site_writer.h"
#include "host/capture/output_file.h"
#include "host/core/output_kind.h"
#include "host/sound/native/midi_synth.h"

namespace host {

namespace {

struct NamedFile {
  const char* option;
  std::string path;
  // Where it leads, links and "." and ".." resolved, and what it is if it
  // exists: two names for one file agree in one or the other.
  std::filesystem::path resolved;
  std::optional<std::pair<dev_t, ino_t>> identity;
};

// Errors do not stop it: a path that cannot be resolved stays empty, and a file that does not
// exist has no identity.
NamedFile named(const char* option, const std::string& path) {
  NamedFile file{option, path, {}, std::nullopt};
  std::error_code error;
  file.resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) file.identity = std::make_pair(info.st_dev, info.st_ino);
  return file;
}

// Device and inode settle it when both files exist, which also catches hard links. Otherwise the
// resolved paths decide, so "x/../a.wav" and "a.wav" agree before either is written. Empty paths
// never match.
bool same_file(const NamedFile& a, const NamedFile& b) {
  if (a.identity && b.identity) return *a.identity == *b.identity;
  return !a.resolved.empty() && a.resolved == b.resolved;
}

}  // namespace

namespace {

// Ignores case, so "A.PNG" passes; a name shorter than four characters cannot.
bool ends_with_png(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".png";
}

}  // namespace

std::string check_files(const Options& options, std::span<const OutputKind> kinds) {
  // A screenshot is a PNG, and says so by its name.
  if (!options.screenshot.empty() && !ends_with_png(options.screenshot))
    return "--screenshot writes a PNG picture: give a name ending in .png, not '" + options.screenshot + "'";
  std::vector<NamedFile> outputs;
  // Options not given have an empty path and are left out, so they cannot collide.
  auto output = [&outputs](const char* option, const std::string& path) {
    if (!path.empty()) outputs.push_back(named(option, path));
  };
  for (const OutputKind& kind : kinds) output(kind.option, options.*kind.field);
  output("--write-board", options.write_board);
  output("--make-com", options.make_com);

  std::vector<NamedFile> inputs;
  // The default sound font counts as an input too, so that no output replaces it.
  const std::string font = options.soundfont.empty() ? sound::default_sound_font() : options.soundfont;
  if (!font.empty()) inputs.push_back(named(options.soundfont.empty() ? "the system's sound font" : "--soundfont", font));
  if (!options.board.empty()) inputs.push_back(named("--board", options.board));

  // Comparing only with earlier entries visits each pair once and never a file with itself.
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = 0; j < i; ++j)
      if (same_file(outputs[i], outputs[j]))
        return std::string(outputs[j].option) + " " + outputs[j].path + " and " + outputs[i].option + " " +
               outputs[i].path + " are one file: give each output its own";
    for (const auto& input : inputs)
      if (same_file(outputs[i], input))
        return std::string(outputs[i].option) + " " + outputs[i].path + " would overwrite " + input.option + " " +
               input.path;
  }
  for (const auto& file : outputs) {
    const std::string error = capture::check_output_path(file.path);
    if (!error.empty()) return error + " (" + file.option + ")";
  }
  // The site is a folder and so is kept out of the list above. The added slash limits the match to
  // what lies inside it: "/w/site" covers "/w/site/a.wav" but not "/w/site2/a.wav".
  if (!options.make_site.empty()) {
    const NamedFile site = named("--make-site", options.make_site);
    for (const auto& file : outputs)
      if (site.resolved.empty() || file.resolved.string().starts_with(site.resolved.string() + "/") || same_file(site, file))
        return std::string(file.option) + " " + file.path + " would be inside --make-site " + options.make_site;
    for (const auto& input : inputs)
      if (input.resolved.string().starts_with(site.resolved.string() + "/"))
        return "--make-site " + options.make_site + " would replace " + input.option + " " + input.path;
    const std::string error = check_site_folder(options.make_site);
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace host
