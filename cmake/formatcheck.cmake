# Checks the formatting of the files listed in SOURCES (one path a line) with CLANG_FORMAT
# and the project's .clang-format, changing nothing; fails with the list of the files
# that `clang-format -i` would change.
#   cmake -DCLANG_FORMAT=clang-format -DSOURCES=list.txt -P formatcheck.cmake
file(STRINGS "${SOURCES}" files)
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
                RESULT_VARIABLE result ERROR_VARIABLE report)
if(result EQUAL 0)
    list(LENGTH files count)
    message(STATUS "format-check: ${count} files formatted")
    return()
endif()
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning): code should be clang-formatted" lines "${report}")
set(unformatted "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" file "${line}")
    list(APPEND unformatted "${file}")
endforeach()
list(REMOVE_DUPLICATES unformatted)
if(unformatted)
    list(JOIN unformatted "\n  " shown)
    message(FATAL_ERROR "format-check: clang-format would change these files "
                        "(cmake --build <build dir> --target format):\n  ${shown}")
endif()
message(FATAL_ERROR "format-check: clang-format failed:\n${report}")
