# volma_library(NAME SOURCES ... LINKS ...): a feature library with the project's warning flags.
function(volma_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
  volma_warnings(${name})
endfunction()

function(volma_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# volma_test(NAME SOURCES ... LINKS ...): a GoogleTest executable registered with CTest.
function(volma_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE volma_testsupport ${A_LINKS} GTest::gtest)
  volma_warnings(${name})
  target_compile_definitions(${name} PRIVATE VOLMA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Discovery at test time: the build never starts a test program (no display needed to build).
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
