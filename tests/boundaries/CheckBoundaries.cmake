# Fails when a logic target reaches Qt Widgets or PrintSupport, when
# quiravo-cli loads either at run time (or Qt Gui, xmlsec or OpenSSL, which
# only quiravo-cli-completo needs), or when a source file outside the
# one platform file calls the operating system directly.
# Also fails when a source outside src/payroll includes the payroll's engine
# or writer, when a window shows messages past its window host, when the
# payroll's error is caught outside the payroll and core (jobs refuse through
# core::guarded) or named at all by a window or the command line, or when a
# test file does not include the QString printer (a failed comparison of
# texts would print bytes).
#   cmake -DCLOSURES=file -DCLI=path -DSOURCES=dir -DTESTS=dir -P CheckBoundaries.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")

file(STRINGS ${CLOSURES} lines)
list(LENGTH lines count)
if(count EQUAL 0)
  list(APPEND failures "no logic target listed in ${CLOSURES}")
endif()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^:]+): (.*)$")
    set(target ${CMAKE_MATCH_1})
    set(closure ${CMAKE_MATCH_2})
    foreach(forbidden Qt6::Widgets Qt6::PrintSupport)
      if(forbidden IN_LIST closure)
        list(APPEND failures "${target} links ${forbidden}")
      endif()
    endforeach()
  endif()
endforeach()

find_program(LDD ldd)
if(LDD)
  execute_process(COMMAND ${LDD} ${CLI} OUTPUT_VARIABLE loaded RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(APPEND failures "ldd could not read ${CLI}")
  elseif(loaded MATCHES "libQt6(Widgets|PrintSupport|Gui)")
    list(APPEND failures "quiravo-cli loads libQt6${CMAKE_MATCH_1}")
  elseif(loaded MATCHES "lib(xmlsec1|crypto|ssl)")
    list(APPEND failures "quiravo-cli loads lib${CMAKE_MATCH_1}: signing belongs to quiravo-cli-completo")
  endif()
endif()

# Operating-system calls go through src/core/SystemFiles.cpp only.
file(GLOB_RECURSE sources ${SOURCES}/*.cpp ${SOURCES}/*.h)
foreach(source IN LISTS sources)
  if(source MATCHES "/core/SystemFiles\\.cpp$")
    continue()
  endif()
  file(STRINGS ${source} calls REGEX
       "#include <(unistd|fcntl|io|windows|sys/[a-z]+)\\.h>|::(fsync|fstat|stat|_commit|pread|mmap)\\(|st_mtim")
  if(calls)
    list(APPEND failures "${source}: ${calls}")
  endif()
endforeach()

# The payroll layer's engine and writer are its own: elsewhere only its
# public headers (src/payroll/*.h) are included. Its own tests and the demo
# generator, which writes tables as the payroll does, may look inside.
file(GLOB_RECURSE outside ${SOURCES}/*.cpp ${SOURCES}/*.h ${TESTS}/*.cpp ${TESTS}/*.h)
foreach(source IN LISTS outside)
  if(source MATCHES "/src/payroll/|/tests/payroll/")
    continue()
  endif()
  file(STRINGS ${source} inside REGEX "#include \"payroll/(read|write)/")
  if(inside)
    list(APPEND failures "${source} includes the payroll engine: ${inside}")
  endif()
endforeach()

# Windows tell the operator through their host's messages; only the host
# itself (the main window) reaches the program's boxes directly.
file(GLOB_RECURSE windows ${SOURCES}/*/ui/*.cpp)
foreach(window IN LISTS windows)
  if(window MATCHES "/shell/ui/uQuiravo\\.cpp$")
    continue()
  endif()
  file(STRINGS ${window} direct REGEX "core::messages\\(\\)")
  if(direct)
    list(APPEND failures "${window} shows messages past its host: ${direct}")
  endif()
endforeach()

# The payroll's error stays inside the payroll and core: a job's entry point
# turns it into a refusal through core::guarded, and windows and the command
# line read outcomes. Logic that reads payroll rows for the payroll may still
# raise it (a field missing from a row). The one retryable conflict,
# ChangedSinceRead, may be caught by the logic that keeps an edit for a
# reread, never by a window.
foreach(source IN LISTS sources)
  if(source MATCHES "/src/(payroll|core)/")
    continue()
  endif()
  file(STRINGS ${source} caught REGEX "catch *\\([^)]*DatabaseError")
  if(caught)
    list(APPEND failures "${source} catches the payroll's error: ${caught}")
  endif()
  if(source MATCHES "/src/cli/|/src/[a-z]+/ui/")
    file(STRINGS ${source} named REGEX "DatabaseError|ChangedSinceRead")
    if(named)
      list(APPEND failures "${source} names the payroll's error: ${named}")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE tests ${TESTS}/*.cpp)
foreach(test IN LISTS tests)
  file(STRINGS ${test} cases REGEX "^(TEST|TEST_F|TEST_P)\\(")
  file(STRINGS ${test} printer REGEX "#include \"support/QStringPrinter.h\"")
  if(cases AND NOT printer)
    list(APPEND failures "${test} does not include support/QStringPrinter.h")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Boundaries broken:\n  ${text}")
endif()
message(STATUS "${count} logic targets free of Widgets; quiravo-cli and the sources keep their boundaries")
