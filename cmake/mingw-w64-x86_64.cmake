# Cross-builds ZONDAR for 64-bit Windows with Debian's MinGW-w64 toolchain, posix-threads
# variant (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-mingw -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
#         -DZONDAR_BUILD_UI=OFF
# The programs are linked statically, so ntf2dxf.exe runs alone, without MinGW's DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZONDAR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZONDAR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZONDAR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZONDAR_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZONDAR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the Windows programs under Wine when it is there.
find_program(ZONDAR_WINE NAMES wine)
if(ZONDAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZONDAR_WINE})
endif()
