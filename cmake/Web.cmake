# The browser build (scripts/build Web): Debian's emscripten, with the libraries scripts/setup-web
# builds for wasm in HALVEX_WASM_PREFIX. Everything compiles with C++ exceptions on (the game
# catches content errors), and every source sees the libc++ 13 compatibility header.
set(HALVEX_WASM_PREFIX "" CACHE PATH "The wasm libraries' prefix (scripts/setup-web prints it)")
if(NOT EXISTS "${HALVEX_WASM_PREFIX}/.complete")
  message(FATAL_ERROR "HALVEX_WASM_PREFIX='${HALVEX_WASM_PREFIX}' is no complete wasm prefix: run scripts/setup-web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${HALVEX_WASM_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${HALVEX_WASM_PREFIX})
add_compile_options(-fexceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/engine/core/LibcxxCompat.h")
# libc++ 13's coroutines are the experimental ones, which clang 14 still takes (with this warning).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/engine/core/libcxx13 ${HALVEX_WASM_PREFIX}/include)
# CMake 3.25 knows no whole-archive feature for emscripten; its linker is wasm-ld.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LINK_ITEM>" "-Wl,--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
