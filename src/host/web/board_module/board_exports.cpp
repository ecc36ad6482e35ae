// board.wasm: the page's boards, through the same board library as the
// native commands: a board file read and checked, its block for the intro's
// module, and the kit's files (the board in normal form, the DOS program,
// the closing text, the site's page) and the places of the fields the
// kit's form edits. The page writes its bytes into an input slot and reads
// a result from the one output buffer. A module of its own, so that the
// intro's page loads none of it for the built-in board.
#include <cstdint>
#include <string>
#include <vector>

#include "board/block_encoder.h"
#include "board/board_reader.h"
#include "board/board_writer.h"
#include "board/closing_export.h"
#include "board/com_writer.h"
#include "board/site_page.h"
#include "board/themes.h"

#define WEB_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// 0: a board file's text; 1: its name, or the ANSI screen's date; 2: a
// block or a DOS program.
std::vector<uint8_t> g_inputs[3];
std::vector<uint8_t> g_output;

board::BoardReading g_reading;
std::vector<uint8_t> g_block;

std::string input_text(int slot) { return std::string(g_inputs[slot].begin(), g_inputs[slot].end()); }

int output(const std::vector<uint8_t>& bytes) {
  g_output = bytes;
  return static_cast<int>(g_output.size());
}
int output(const std::string& text) { return output(std::vector<uint8_t>(text.begin(), text.end())); }

std::string place(const board::Where& where) { return std::to_string(where.line) + "\t" + std::to_string(where.column); }

// "KEYWORD<tab>LINE<tab>COLUMN" of a statement, and for one with a text
// "<tab>LINE<tab>COLUMN" of its opening quote; nothing for one not given.
void field(std::string& out, const char* keyword, const board::Where& where) {
  if (where.line != 0) out += std::string(keyword) + "\t" + place(where) + "\n";
}
void field(std::string& out, const char* keyword, const board::Where& where, const board::Text& text) {
  if (where.line != 0) out += std::string(keyword) + "\t" + place(where) + "\t" + place(text.where) + "\n";
}

}  // namespace

// Room for `size` bytes in a slot; the page writes them there.
WEB_EXPORT(web_input) uint8_t* web_input(int slot, int size) {
  if (slot < 0 || slot > 2 || size < 0) return nullptr;
  g_inputs[slot].assign(static_cast<size_t>(size), 0);
  return g_inputs[slot].data();
}

WEB_EXPORT(web_output) const uint8_t* web_output() { return g_output.data(); }
WEB_EXPORT(web_output_size) int web_output_size() { return static_cast<int>(g_output.size()); }

// Reads the board in slot 0, named as slot 1 names it, and makes its block.
// The output is its faults, one a line: "LINE<tab>COLUMN<tab>the line as
// the native program prints it". Returns the number of faults.
WEB_EXPORT(web_board_read) int web_board_read() {
  g_block.clear();
  if (g_inputs[0].size() > board::kLargestBoardFile) {
    g_reading = {};
    g_reading.file_name = input_text(1);
    g_reading.faults.push_back(board::too_big_fault(g_inputs[0].size()));
  } else {
    g_reading = board::read_board(input_text(0), input_text(1));
  }
  std::vector<board::Fault> faults = g_reading.faults;
  if (faults.empty()) {
    board::BlockEncoding encoding = board::encode_block(g_reading.board);
    faults = encoding.faults;
    g_block = std::move(encoding.bytes);
  }
  const std::vector<std::string> lines = board::format_faults(g_reading.file_name, faults);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool listed = i < faults.size() && lines.size() <= faults.size();
    const board::Fault where = listed ? faults[i] : board::Fault{};
    text += std::to_string(where.line) + "\t" + std::to_string(where.column) + "\t" + lines[i] + "\n";
  }
  output(text);
  return static_cast<int>(faults.size());
}

// A board file of `size` bytes, too large to be handed in: its fault.
WEB_EXPORT(web_board_refuse_size) int web_board_refuse_size(double size) {
  g_block.clear();
  g_reading = {};
  g_reading.file_name = input_text(1);
  g_reading.faults.push_back(board::too_big_fault(static_cast<uint64_t>(size)));
  output("0\t0\t" + board::format_fault(g_reading.file_name, g_reading.faults.front()) + "\n");
  return 1;
}

// The last board read: its block, its normal form, its closing text as a
// code page 437 text file or (with the date in slot 1) an ANSI screen, and
// its DOS program made from the built one in slot 2. Each returns the
// output's size, or -1 when there is no board (or, for the DOS program,
// with the output saying what is wrong).
WEB_EXPORT(web_board_block) int web_board_block() { return g_block.empty() ? -1 : output(g_block); }
WEB_EXPORT(web_board_normal) int web_board_normal() {
  return g_block.empty() ? -1 : output(board::write_board(g_reading.board));
}
WEB_EXPORT(web_board_closing) int web_board_closing(int ansi) {
  if (g_block.empty()) return -1;
  return output(ansi ? board::closing_text_ansi(g_reading.board, input_text(1))
                     : board::closing_text_cp437(g_reading.board));
}
WEB_EXPORT(web_board_com) int web_board_com() {
  if (g_block.empty()) return -1;
  const board::ComWriting com = board::make_com(g_inputs[2], g_block);
  if (!com.ok()) {
    output(com.fault);
    return -1;
  }
  return output(com.bytes);
}

// Where the last board read gives its fields, whether or not it has
// faults (the kit's form edits the file there), one a line in the file's
// order of pages and their lines: board, logo, number, head, slogan,
// theme, colour, font, closing, song, then page and line.
WEB_EXPORT(web_board_fields) int web_board_fields() {
  const board::Board& b = g_reading.board;
  std::string out;
  field(out, "board", b.name_where, b.name);
  if (b.logo) field(out, "logo", b.logo_where, *b.logo);
  field(out, "number", b.number_where, b.number);
  field(out, "head", b.head_where);
  for (const board::Slogan& slogan : b.slogans) field(out, "slogan", slogan.where, slogan.text);
  field(out, "theme", b.theme_where);
  for (const board::Colour& colour : b.colours) field(out, "colour", colour.where);
  field(out, "font", b.font_where);
  field(out, "closing", b.closing_where);
  field(out, "song", b.song_where);
  for (const board::Page& page : b.pages) {
    field(out, "page", page.where);
    for (const board::PageLine& line : page.lines) field(out, "line", line.where, line.text);
  }
  return output(out);
}

// The site's index.html (slot 2) made the last board's page, as
// --make-site makes it.
WEB_EXPORT(web_board_site_page) int web_board_site_page() {
  if (g_block.empty()) return -1;
  return output(board::site_index_page(input_text(2), g_reading.board));
}

// The names a board's site adds beside its page, one a line: the board
// file, the site's mark, and then the mark's text.
WEB_EXPORT(web_site_parts) int web_site_parts() {
  return output(std::string(board::kSiteBoardFile) + "\n" + board::kSiteMarkFile + "\n" + board::kSiteMarkText);
}

// The palette themes, one a line: "NAME<tab>what it looks like".
WEB_EXPORT(web_themes) int web_themes() {
  std::string out;
  for (const board::Theme& theme : board::themes()) out += std::string(theme.name) + "\t" + theme.description + "\n";
  return output(out);
}

// The built-in board's file.
WEB_EXPORT(web_board_builtin) int web_board_builtin() { return output(board::builtin_board_text()); }
