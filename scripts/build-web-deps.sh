#!/usr/bin/env bash
# Builds the libraries the browser build links (SQLite, Bullet, SDL2, Dear ImGui, GoogleTest) with emscripten from
# Debian's sources into PREFIX, each once: a stamp per library names its source version and the hash of the step
# that built it, and a later run with the same stamp leaves it alone. Usage: build-web-deps.sh PREFIX [JOBS]
set -euo pipefail

prefix=$(realpath -m "$1")
jobs=${2:-$(nproc)}
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/stamps" "$prefix/src"

source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }

# Unpacks Debian's source package $1 into $prefix/src and prints the directory.
fetch_source() {
  local dir
  dir=$(find "$prefix/src" -maxdepth 1 -type d -name "$1-*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$prefix/src" && apt-get source -q "$1" >"$1-source.log" 2>&1) || { tail -n 20 "$prefix/src/$1-source.log" >&2; exit 1; }
    dir=$(find "$prefix/src" -maxdepth 1 -type d -name "$1-*" | head -n 1)
  fi
  echo "$dir"
}

# SQLite: the amalgamation, single-threaded (the game opens its store from one thread).
build_sqlite3() {
  cd "$(fetch_source sqlite3)"
  ./configure --disable-tcl >configure.log 2>&1
  make sqlite3.c >make.log 2>&1
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
}

# Bullet: its amalgamated sources, single precision as Debian builds it.
build_bullet() {
  cd "$(fetch_source bullet)/src"
  for part in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
    em++ -O2 -w -I. -c "$part.cpp" -o "$part.o" &
  done
  wait
  emar rcs "$prefix/lib/libbullet.a" btLinearMathAll.o btBulletCollisionAll.o btBulletDynamicsAll.o
  find . -name '*.h' -exec install -D -m644 {} "$prefix/include/bullet/{}" \;
  printf 'Name: bullet\nDescription: Bullet physics for the browser\nVersion: 3.24\nCflags: -I%s\nLibs: -L%s -lbullet\n' \
    "$prefix/include/bullet" "$prefix/lib" >"$prefix/lib/pkgconfig/bullet.pc"
}

# SDL2: static, no tests; its own install writes sdl2.pc.
build_libsdl2() {
  cd "$(fetch_source libsdl2)"
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >configure.log 2>&1 || { tail -n 30 configure.log; exit 1; }
  cmake --build build-web -j "$jobs" >build.log 2>&1 || { tail -n 30 build.log; exit 1; }
  cmake --install build-web >install.log 2>&1
}

# Dear ImGui with its SDL2 and OpenGL ES 3 backends, laid out as Debian's package lays it out.
build_imgui() {
  cd "$(fetch_source imgui)"
  local objs=() f o
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
           backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    o=$(basename "$f" .cpp).o
    em++ -O2 -DIMGUI_IMPL_OPENGL_ES3 -I. -I"$prefix/include/SDL2" -c "$f" -o "$o" &
    objs+=("$o")
  done
  wait
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  mkdir -p "$prefix/include/imgui/backends"
  cp imgui.h imconfig.h imgui_internal.h imstb_*.h "$prefix/include/imgui/"
  cp backends/imgui_impl_sdl.h backends/imgui_impl_opengl3.h backends/imgui_impl_opengl3_loader.h \
     "$prefix/include/imgui/backends/"
  printf 'Name: imgui\nDescription: Dear ImGui for the browser\nVersion: 1.86\nCflags: -I%s -DIMGUI_IMPL_OPENGL_ES3\nLibs: -L%s -limgui\n' \
    "$prefix/include/imgui" "$prefix/lib" >"$prefix/lib/pkgconfig/imgui.pc"
}

# GoogleTest from the sources Debian's libgtest-dev ships, without threads (the browser runtime has none here).
build_googletest() {
  local build=$prefix/src/googletest-build
  emcmake cmake -S /usr/src/googletest -B "$build" -DCMAKE_BUILD_TYPE=Release -Dgtest_disable_pthreads=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$prefix/src/googletest-configure.log" 2>&1
  cmake --build "$build" -j "$jobs" >"$prefix/src/googletest-build.log" 2>&1
  cmake --install "$build" >/dev/null
}

# stb's image reader and writer from Debian's libstb-dev (headers holding their implementation), and an empty gl.pc:
# the browser's WebGL2 comes with the compiler's own library.
build_stb() {
  mkdir -p "$prefix/include/stb" "$prefix/src/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n' \
    >"$prefix/src/stb/stb.c"
  emcc -O2 -I"$prefix/include/stb" -c "$prefix/src/stb/stb.c" -o "$prefix/src/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$prefix/src/stb/stb.o"
  printf 'Name: stb\nDescription: stb image files for the browser\nVersion: 1\nCflags: -I%s\nLibs: -L%s -lstb\n' \
    "$prefix/include/stb" "$prefix/lib" >"$prefix/lib/pkgconfig/stb.pc"
  printf 'Name: gl\nDescription: WebGL2 through the compiler\nVersion: 3.0\nCflags:\nLibs:\n' >"$prefix/lib/pkgconfig/gl.pc"
}

for lib in sqlite3 bullet libsdl2 imgui googletest stb; do
  if [ $lib = googletest ] || [ $lib = stb ]; then
    deb=libgtest-dev; [ $lib = stb ] && deb=libstb-dev
    version=$(dpkg-query -W -f='${Version}' $deb 2>/dev/null) || { echo "$deb is missing" >&2; exit 1; }
  else
    version=$(source_version $lib)
    [ -n "$version" ] || { echo "No source package for $lib: no deb-src line? (scripts/install-web-deps.sh adds one)" >&2; exit 1; }
  fi
  stamp="$version $(declare -f build_$lib | sha256sum | cut -c1-16)"
  [ -f "$prefix/stamps/$lib" ] && [ "$(cat "$prefix/stamps/$lib")" = "$stamp" ] && continue
  echo "Building $lib $version for the browser into $prefix"
  (build_$lib) || { echo "Building $lib for the browser failed" >&2; exit 1; }
  echo "$stamp" >"$prefix/stamps/$lib"
done
