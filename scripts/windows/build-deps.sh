#!/usr/bin/env bash
# Builds the libraries the Windows build links statically, with MinGW-w64, from Debian's own
# source packages with Debian's patches applied: the versions the Linux build uses (expat,
# libpng, libjpeg-turbo, FLAC, Ogg, Vorbis), Google Test and Google Benchmark. zlib comes built
# from Debian (libz-mingw-w64-dev). The result is kept in a cache folder named by the versions,
# the compiler and this script, so a second run only looks it up.
# Usage: build-deps.sh          prints the folder that holds the libraries (lib/, include/)
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
toolchain="$script_dir/../../cmake/MinGW64Toolchain.cmake"

# Source package and the Linux development package whose version it must match.
libraries=(
  "expat libexpat1-dev"
  "libpng1.6 libpng-dev"
  "libjpeg-turbo libjpeg62-turbo-dev"
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
  "flac libflac-dev"
  "benchmark libbenchmark-dev"
)

installed_version() { dpkg-query -W -f='${Version}' "$1"; }
upstream_version() { local v=${1#*:}; echo "${v%-*}"; }

# apt-get source through an apt configuration of its own: the machine's source lists stay as
# they are. Only the main archive's suites are listed, as the security archive serves no
# sources here.
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tarvel/windows-deps
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat > "$apt_dir/sources.list.d/debian-sources.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")

# The source version for each library: the Linux build's own when the archive still serves it,
# otherwise the newest of the same upstream version the archive serves (a point release).
source_versions_known=false
choose_source_version() {
  local source=$1 wanted=$2
  if [ "$source_versions_known" = false ]; then
    apt-get "${apt_options[@]}" -q update > /dev/null
    source_versions_known=true
  fi
  local available
  available=$(apt-cache "${apt_options[@]}" showsrc "$source" | awk '/^Version:/ { print $2 }')
  if grep -qxF "$wanted" <<< "$available"; then
    echo "$wanted"
    return
  fi
  local upstream candidates
  upstream=$(upstream_version "$wanted")
  candidates=$(while read -r v; do [ "$(upstream_version "$v")" = "$upstream" ] && echo "$v"; done <<< "$available")
  [ -n "$candidates" ] || { echo "build-deps: the archive has no source of $source $upstream" >&2; return 1; }
  sort -V <<< "$candidates" | tail -n 1
}

# The cache key: the Linux versions, the compiler, this script and the toolchain file.
key_text=$( {
  for entry in "${libraries[@]}"; do set -- $entry; echo "$1 $(installed_version "$2")"; done
  echo "googletest $(installed_version googletest)"
  echo "zlib $(installed_version libz-mingw-w64-dev)"
  x86_64-w64-mingw32-g++-posix --version | head -n 1
  cat "$0" "$toolchain"
} )
key=$(sha256sum <<< "$key_text" | cut -c1-16)
prefix="$cache_root/$key"

if [ -f "$prefix/versions.txt" ]; then
  cat "$prefix/versions.txt" >&2
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache_root/build-XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
versions="$work/versions.txt"
echo "Windows libraries (MinGW-w64, static), built from Debian's sources:" > "$versions"

cmake_build() {
  local source_dir=$1
  shift
  cmake -S "$source_dir" -B "$source_dir/build-mingw" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DTARVEL_WINDOWS_DEPS="$stage" -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" > "$source_dir/configure.log" 2>&1 \
    || { cat "$source_dir/configure.log" >&2; return 1; }
  cmake --build "$source_dir/build-mingw" -j2 > "$source_dir/build.log" 2>&1 \
    || { tail -n 50 "$source_dir/build.log" >&2; return 1; }
  cmake --install "$source_dir/build-mingw" > /dev/null
}

fetch_source() {
  local source=$1 version=$2
  (cd "$work" && apt-get "${apt_options[@]}" -q source --only-source "$source=$version" > "$work/$source-source.log" 2>&1) \
    || { cat "$work/$source-source.log" >&2; return 1; }
  find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source-*" | head -n 1
}

for entry in "${libraries[@]}"; do
  set -- $entry
  source=$1
  linux_version=$(installed_version "$2")
  version=$(choose_source_version "$source" "$linux_version")
  note=""
  [ "$version" = "$linux_version" ] || note=" (the Linux build has $linux_version; the archive serves no source of it)"
  echo "  $source $version$note" >> "$versions"

  echo "build-deps: $source $version" >&2
  dir=$(fetch_source "$source" "$version")
  case $source in
    expat)
      # Debian builds expat with its configure script, which defines XML_DTD and XML_NS as 1,
      # and its security patches test XML_DTD's value: the CMake build's header does the same.
      sed -i 's/^#cmakedefine \(XML_DTD\|XML_NS\)$/#cmakedefine \1 1/' "$dir/expat/expat_config.h.cmake"
      cmake_build "$dir/expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
                  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF ;;
    libpng1.6)
      cmake_build "$dir" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
                  -DZLIB_USE_STATIC_LIBS=ON ;;
    libjpeg-turbo)
      # Without nasm the SIMD code is off; only image loading uses the library. JUCE's loader
      # includes jpegint.h, which Debian's development package installs too.
      # JUCE also includes jpeglib.h inside a namespace of its own, after windows.h, and names
      # that namespace's boolean: the header declares it always (as rpcndr.h does, unsigned char).
      cmake_build "$dir" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
      cp "$dir/jpegint.h" "$stage/include/"
      sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
          "$stage/include/jconfig.h"
      grep -qx 'typedef unsigned char boolean;' "$stage/include/jconfig.h" ;;
    libogg)
      cmake_build "$dir" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF ;;
    libvorbis)
      cmake_build "$dir" -DBUILD_TESTING=OFF ;;
    flac)
      cmake_build "$dir" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
                  -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF ;;
    benchmark)
      cmake_build "$dir" -DGIT_VERSION="$(upstream_version "$version")" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
                  -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF -DBENCHMARK_ENABLE_WERROR=OFF ;;
  esac
done

# Google Test from the source the Linux package installs.
echo "build-deps: googletest $(installed_version googletest)" >&2
cp -r /usr/src/googletest "$work/googletest"
cmake_build "$work/googletest" -Dgtest_disable_pthreads=OFF
echo "  googletest $(installed_version googletest) (from /usr/src/googletest)" >> "$versions"
echo "  zlib $(installed_version libz-mingw-w64-dev) (Debian's libz-mingw-w64-dev)" >> "$versions"

rm -rf "$stage/share/man" "$stage/share/doc"
cp "$versions" "$stage/versions.txt"
mv "$stage" "$prefix"
cat "$prefix/versions.txt" >&2
echo "$prefix"
