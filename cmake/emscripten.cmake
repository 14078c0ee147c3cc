# Builds ZONDAR's browser edition with Debian's emscripten package:
#   NODE_PATH=/usr/share/nodejs PATH=/usr/bin:$PATH \
#   cmake -S web -B build-web -G Ninja --toolchain cmake/emscripten.cmake
# Debian's emcc runs its tools under the node it finds first on PATH and takes the modules it
# needs (acorn, ...) from NODE_PATH; tests/web/run.sh and ./run.sh web set both.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Errors travel as exceptions, which Emscripten turns off unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
