# The unit tests of the Windows build (cmake/mingw-w64-x86_64.cmake), included by
# tests/CMakeLists.txt in place of the Linux ones. GoogleTest is built for Windows from
# Debian's source (package googletest, /usr/src/googletest); ctest runs each program under
# Wine (the toolchain file's emulator), with tests/windows/run.sh setting up its prefix.
set(ZONDAR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, for Windows")
if(NOT EXISTS ${ZONDAR_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(STATUS "No GoogleTest source at ${ZONDAR_GOOGLETEST_SOURCE}: no unit tests for Windows")
  return()
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZONDAR_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Every test program of tests/ but those that use what only POSIX has (fork, pipes to the
# Linux ntf2dxf, signals, modes and owners); ntf2dxf.exe itself is tested end to end by
# tests/windows/run.sh, and the Windows output file by output_file_windows_test.cpp. The
# compat test is left out too: its portable forms stand on a C library that rounds correctly
# (glibc, Emscripten's), which MinGW's is not, and the Windows build uses its library's own.
file(GLOB ZONDAR_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/windows/*_test.cpp)
list(FILTER ZONDAR_UNIT_TESTS EXCLUDE REGEX "/(cli|output_file|compat)_test\\.cpp$")
foreach(test_source ${ZONDAR_UNIT_TESTS})
  get_filename_component(test_name ${test_source} NAME_WE)
  add_executable(${test_name} ${test_source} ${CMAKE_CURRENT_SOURCE_DIR}/test_support.cpp)
  target_include_directories(${test_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${test_name} PRIVATE zondar_core GTest::gtest_main)
  target_compile_options(${test_name} PRIVATE ${ZONDAR_WARNINGS})
  target_compile_definitions(${test_name} PRIVATE
    ZONDAR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    ZONDAR_VERSION="${PROJECT_VERSION}")
  add_test(NAME ${test_name} COMMAND ${test_name})
endforeach()

# The window's decisions and the preview's scene, as the native window uses them.
file(GLOB ZONDAR_WINDOW_UNIT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/window/tests/*_test.cpp)
foreach(test_source ${ZONDAR_WINDOW_UNIT_TESTS})
  get_filename_component(test_name ${test_source} NAME_WE)
  set(test_name window_${test_name})
  add_executable(${test_name} ${test_source})
  target_link_libraries(${test_name} PRIVATE zondar_window GTest::gtest_main)
  target_compile_options(${test_name} PRIVATE ${ZONDAR_WARNINGS})
  target_compile_definitions(${test_name} PRIVATE
    ZONDAR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  add_test(NAME ${test_name} COMMAND ${test_name})
endforeach()
