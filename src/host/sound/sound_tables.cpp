/*
 * Looks devices up by name and returns pointers to the tables' own entries, valid only as long as
 * those entries are.
 */
#include "host/sound/sound_tables.h"

#include <cctype>

namespace host::sound {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

const OplCoreKind* find_opl_core(const SoundTables& tables, std::string_view name) {
  for (const OplCoreKind& core : tables.opl_cores)
    if (same_name(name, core.name)) return &core;
  return nullptr;
}

const MidiTargetKind* find_midi_target(const SoundTables& tables, std::string_view target) {
  // Plain names go first, so a name wins even over an earlier kind whose `takes` would accept it;
  // a kind with `takes` is not matched by its name here.
  for (const MidiTargetKind& kind : tables.midi_targets)
    if (!kind.takes && same_name(target, kind.name)) return &kind;
  for (const MidiTargetKind& kind : tables.midi_targets)
    if (kind.takes && kind.takes(target)) return &kind;
  return nullptr;
}

}  // namespace host::sound
