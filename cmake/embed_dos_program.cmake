# cmake -DINPUT=STORMHBR.COM -DOUTPUT=dos_program_data.cpp -P embed_dos_program.cmake
# The DOS program's bytes as the native program's kBuiltDosProgram; without
# INPUT, an empty program (a build without a real-mode compiler).
set(bytes "")
set(size 0)
if(INPUT)
  file(READ ${INPUT} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
endif()
if(size EQUAL 0)
  set(bytes "0")
endif()
file(WRITE ${OUTPUT}.tmp
  "// Generated from the built DOS program; rebuilt with it.\n"
  "#include <cstddef>\n#include <cstdint>\n\n"
  "namespace host {\n\n"
  "extern const uint8_t kBuiltDosProgram[];\nextern const size_t kBuiltDosProgramSize;\n\n"
  "const uint8_t kBuiltDosProgram[] = {\n${bytes}\n};\n"
  "const size_t kBuiltDosProgramSize = ${size};\n\n"
  "}  // namespace host\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
