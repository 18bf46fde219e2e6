# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread model: std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TROVIK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TROVIK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TROVIK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TROVIK_MINGW}-windres)
set(CMAKE_AR ${TROVIK_MINGW}-gcc-ar-posix)
set(CMAKE_RANLIB ${TROVIK_MINGW}-gcc-ranlib-posix)
# Windows libraries only: mingw's own, and those installed beside this file (scripts/windows.sh
# builds Qt, hidapi and SQLite into one folder and copies this file there).
get_filename_component(TROVIK_WIN_PREFIX "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${TROVIK_MINGW} ${TROVIK_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
