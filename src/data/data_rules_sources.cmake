# The sources of the data's rules, relative to src/data: the native build's
# data_rules library and the web page's module both take them from here.
set(DATA_RULES_SOURCES
  page_script/script_encoding.cpp page_script/script_rules.cpp page_script/typewriter_cursor.cpp
  console_text/cp437.cpp console_text/closing_bytes.cpp
  song/chord.cpp song/pitch_name.cpp song/score.cpp song/song_build.cpp song/song_checks.cpp
  song/song_encoder.cpp song/song_rules.cpp)
set(DATA_RULES_INCLUDE_DIRS page_script console_text song)
