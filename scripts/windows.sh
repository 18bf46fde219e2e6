#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, made on Debian 12 from Debian's own sources: installs what is missing
# (mingw-w64, Wine, the host's Qt tools), fetches the sources of Qt, Qt Charts, hidapi and SQLite
# with apt-get source, builds Qt for Windows once into a cache folder keyed by its version and
# configure flags (reused from then on), then builds the project into build-win/ and writes
# build-win/trovik-win64.zip.
# Usage: scripts/windows.sh            (the zip)
#        scripts/windows.sh --test     (also the tests, run under Wine through CTest)
# TROVIK_WIN_CACHE: where the Qt build is kept (default ~/.cache/trovik-win).
# TROVIK_WIN_JOBS: parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
run_tests=0
for arg in "$@"; do
  case $arg in
  --test) run_tests=1 ;;
  *) echo "usage: scripts/windows.sh [--test]" >&2; exit 2 ;;
  esac
done
cache=${TROVIK_WIN_CACHE:-$HOME/.cache/trovik-win}
jobs=${TROVIK_WIN_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mkdir -p "$cache"
say() { echo "== $*"; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# What the cross build needs besides what the Linux build needs (the host's moc, rcc, uic,
# lrelease and Qt's CMake packages; the host tool that draws the icons uses Qt SVG).
packages=(g++-mingw-w64-x86-64-posix wine64 wine cmake ninja-build pkg-config dpkg-dev tcl zip unzip
          qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev
          qt6-charts-dev qt6-translations-l10n libhidapi-dev libudev-dev libgl1-mesa-dev
          fonts-liberation2 fonts-dejavu-core xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if ((${#missing[@]})); then
  apt update
  updated=1
  apt install -y --no-install-recommends "${missing[@]}"
fi

# Debian has no Qt for Windows; its sources are served once a deb-src entry names the archive.
src=$cache/src
mkdir -p "$src"
fetch() { # package version-prefix-of-the-folder
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$2*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source "$1" >/dev/null) || return 1
    dir=$(find "$src" -maxdepth 1 -type d -name "$2*" | head -n1)
  fi
  echo "$dir"
}
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  list=/etc/apt/sources.list.d/trovik-deb-src.sources
  uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
  uri=${uri:-http://deb.debian.org/debian}
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  say "adding the source packages of $uri $codename to $list"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$codename" "$codename" | $sudo tee "$list" >/dev/null
  apt update
elif ((!updated)) && ! apt-get source --print-uris qt6-base 2>/dev/null | grep -q "qt6-base"; then
  apt update
fi
qtbase_src=$(fetch qt6-base qt6-base-)
qtcharts_src=$(fetch qt6-charts qt6-charts-)
hidapi_src=$(fetch hidapi hidapi-)
sqlite_src=$(fetch sqlite3 sqlite3-)
qt_version=$(sed -n 's/.*QT_REPO_MODULE_VERSION "\([0-9.]*\)".*/\1/p' "$qtbase_src/.cmake.conf")
hidapi_version=$(cat "$hidapi_src/VERSION")
sqlite_version=$(cat "$sqlite_src/VERSION")

# Qt for Windows, as small as the programs allow: Widgets, SQL with SQLite only, no OpenGL
# (INPUT_opengl=no: FEATURE_opengl=OFF alone leaves dynamic GL on, which does not build), no
# OpenSSL, ICU, D-Bus, Vulkan or zstd; the third-party libraries Qt bundles.
qt_flags=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
          -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
          -DFEATURE_pkg_config=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF
          -DFEATURE_zstd=OFF -DFEATURE_tabletevent=OFF -DINPUT_opengl=no -DINPUT_openssl=no
          -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_odbc=OFF
          -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF
          -DFEATURE_sql_ibase=OFF -DFEATURE_sql_mimer=OFF
          -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
          -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
          -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF)
# SQLite as Qt's own copy would be built; the column metadata is what Qt's driver asks of it.
sqlite_defines=(-DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE
                -DSQLITE_OMIT_LOAD_EXTENSION)
key=$(printf '%s\n' "$($triplet-g++-posix -dumpfullversion)" "sqlite-$sqlite_version" "${sqlite_defines[@]}" \
  "hidapi-$hidapi_version" "${qt_flags[@]}" | cat - "$toolchain" | sha256sum | cut -c1-10)
qt=$cache/qt-$qt_version-$key
work=$cache/work-$qt_version-$key

if [ ! -f "$qt/.complete" ]; then
  start=$(date +%s)
  rm -rf "$qt" "$work"
  mkdir -p "$work" "$qt"
  # Qt's own toolchain file loads this one: it lives in the cache beside the Qt it built.
  cp "$toolchain" "$qt/mingw-w64-x86_64.cmake"
  # Debian's qtbase source bundles no SQLite: the amalgamation is made from Debian's sqlite3
  # source and linked into the SQLite driver.
  say "SQLite $sqlite_version for Windows"
  (mkdir -p "$work/sqlite-host" && cd "$work/sqlite-host" &&
    "$sqlite_src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$qt/sqlite/include" "$qt/sqlite/lib"
  cp "$work/sqlite-host/sqlite3.h" "$work/sqlite-host/sqlite3ext.h" "$qt/sqlite/include/" 2>/dev/null ||
    cp "$work/sqlite-host/sqlite3.h" "$qt/sqlite/include/"
  $triplet-gcc-posix -O2 "${sqlite_defines[@]}" -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite3.o"
  $triplet-ar rcs "$qt/sqlite/lib/libsqlite3.a" "$work/sqlite3.o"

  say "Qt $qt_version for Windows into $qt ($jobs jobs)"
  cmake -S "$qtbase_src" -B "$work/qtbase" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt" "${qt_flags[@]}" \
    -DSQLite3_INCLUDE_DIR="$qt/sqlite/include" -DSQLite3_LIBRARY="$qt/sqlite/lib/libsqlite3.a" \
    >"$work/qtbase-configure.log"
  cmake --build "$work/qtbase" -j"$jobs"
  cmake --install "$work/qtbase" >/dev/null
  say "Qt Charts $qt_version for Windows"
  "$qt/bin/qt-cmake" -S "$qtcharts_src" -B "$work/qtcharts" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >"$work/qtcharts-configure.log"
  cmake --build "$work/qtcharts" -j"$jobs"
  cmake --install "$work/qtcharts" >/dev/null
  say "hidapi $hidapi_version for Windows"
  cmake -S "$hidapi_src" -B "$work/hidapi" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" -DBUILD_SHARED_LIBS=ON >/dev/null
  cmake --build "$work/hidapi" -j"$jobs"
  cmake --install "$work/hidapi" >/dev/null
  rm -rf "$work"
  echo "$qt_version $(date -u +%FT%TZ) $(($(date +%s) - start)) s at -j$jobs" >"$qt/.complete"
  say "Qt for Windows built in $(($(date +%s) - start)) s"
fi

# The host tool that draws the window's pictures into PNGs (no Qt SVG for Windows).
host=$root/build-win/host
mkdir -p "$host"
if [ ! -x "$host/svgtopng" ] || [ "$root/tools/svgtopng.cpp" -nt "$host/svgtopng" ]; then
  say "svgtopng for this machine"
  g++ -std=c++20 -O2 -fPIC "$root/tools/svgtopng.cpp" -o "$host/svgtopng" \
    $(pkg-config --cflags --libs Qt6Gui Qt6Svg)
fi

# The project. pkg-config sees the Windows libraries only, so nothing of the host (libudev) leaks in.
say "Trovik for Windows"
export PKG_CONFIG_LIBDIR=$qt/lib/pkgconfig
export PKG_CONFIG_PATH=
export PKG_CONFIG_SYSROOT_DIR=
wine_run=$root/scripts/wine-run.sh
"$qt/bin/qt-cmake" -S "$root" -B "$root/build-win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTROVIK_BUILD_TESTS=$([ $run_tests = 1 ] && echo ON || echo OFF) \
  -DTROVIK_HOST_SVGTOPNG="$host/svgtopng" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run" >/dev/null
cmake --build "$root/build-win" -j"$jobs"

# The zip: both programs, the DLLs they load (found by walking their imports), Qt's plugins,
# qt.conf, Qt's Russian texts, the fonts the windows are laid out for and the licences.
say "build-win/trovik-win64.zip"
dist=$root/build-win/trovik-win64
rm -rf "$dist" "$root/build-win/trovik-win64.zip"
mkdir -p "$dist"/{plugins,translations,fonts,licences}
runtime=("$qt/bin" "$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")" /usr/$triplet/lib)
cp "$root/build-win/src/trovik.exe" "$root/build-win/src/trovik-cli.exe" "$dist/"
for plugin in platforms/qwindows platforms/qoffscreen sqldrivers/qsqlite styles/qwindowsvistastyle \
  imageformats/qgif imageformats/qico imageformats/qjpeg; do
  mkdir -p "$dist/plugins/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin.dll" "$dist/plugins/$plugin.dll"
done
# Every DLL a program or plugin imports that is not Windows' own, and what those import.
pending=("$dist"/*.exe "$dist"/plugins/*/*.dll)
while ((${#pending[@]})); do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $($triplet-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$dist/$dll" ] && continue
    for dir in "${runtime[@]}"; do
      if [ -e "$dir/$dll" ]; then
        cp "$dir/$dll" "$dist/"
        pending+=("$dist/$dll")
        break
      fi
    done
  done
done
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$dist/qt.conf"
cp /usr/share/qt6/translations/qtbase_ru.qm "$dist/translations/"
cp /usr/share/fonts/truetype/liberation2/Liberation{Sans-Regular,Sans-Bold,Mono-Regular}.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold}.ttf "$dist/fonts/"
cp "$root/LICENSE" "$dist/licences/trovik-LICENSE.txt"
cp "$qtbase_src/debian/copyright" "$dist/licences/qt6-base-copyright.txt"
cp "$qtcharts_src/debian/copyright" "$dist/licences/qt6-charts-copyright.txt"
cp "$qtbase_src"/LICENSES/{LGPL-3.0-only,GPL-3.0-only}.txt "$dist/licences/" 2>/dev/null || true
cp "$hidapi_src/debian/copyright" "$dist/licences/hidapi-copyright.txt"
cp "$sqlite_src/debian/copyright" "$dist/licences/sqlite3-copyright.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$dist/licences/fonts-liberation2-copyright.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$dist/licences/fonts-dejavu-core-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dist/licences/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$dist/licences/mingw-w64-copyright.txt"
cp /usr/share/doc/qt6-translations-l10n/copyright "$dist/licences/qt6-translations-copyright.txt" 2>/dev/null || true
(cd "$root/build-win" && zip -qr -X trovik-win64.zip trovik-win64)
say "$(du -h "$root/build-win/trovik-win64.zip" | cut -f1) build-win/trovik-win64.zip"

if ((run_tests)); then
  say "tests under Wine"
  export WINEARCH=win64 WINEPREFIX=$root/build-win/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  # The prefix is made once, before the tests run side by side.
  [ -d "$WINEPREFIX/drive_c" ] || wineboot --init >/dev/null 2>&1
  # Wine passes no QT_* variable from the environment: the tests' platform is set in the test
  # prefix's own environment (the registry's), for every test and what it starts.
  wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /d offscreen /f >/dev/null 2>&1
  # Qt Test writes to the debugger's log, not to standard output, when standard error is no
  # console (a pipe to CTest): told to write to the streams.
  wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f >/dev/null 2>&1
  # The fonts the windows are laid out for, which Debian has and a Windows prefix lacks: the
  # offscreen platform on Windows reads its fonts from QT_QPA_FONTDIR alone. Qt's Russian texts
  # through a qt.conf beside the tests (the programs of the zip have their own).
  mkdir -p "$root/build-win/tests/fonts"
  cp /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf "$root/build-win/tests/fonts/"
  wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /d "Z:${root//\//\\}\\build-win\\tests\\fonts" /f >/dev/null 2>&1
  printf '[Paths]\nPrefix = Z:%s\nTranslations = Z:/usr/share/qt6/translations\n' "$qt" >"$root/build-win/tests/qt.conf"
  wineserver --wait || true
  # Wine's own services start with the first program of the prefix and would hold that test's
  # output pipe open, so CTest would wait for them: a program that waits keeps them running,
  # started here with its output elsewhere, and is ended after the tests.
  keep=$root/build-win/wine-keep
  rm -f "$keep" && mkfifo "$keep"
  exec 8<>"$keep"
  wine cmd /c "set /p x=" <"$keep" >/dev/null 2>&1 &
  keeper=$!
  status=0
  ctest --test-dir "$root/build-win" --output-on-failure -j"$jobs" || status=$?
  exec 8>&- # the waiting program reads the end of its input and ends
  wait "$keeper" || true
  rm -f "$keep"
  wineserver --wait || true
  exit $status
fi
