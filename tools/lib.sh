# What the scripts of tools/ share: installing Debian packages and
# configuring build directories. Source it; it changes nothing by itself.

# Installs those of the given Debian packages that are missing, with apt-get
# (through sudo when not root); does nothing when all are there. The first
# argument names the caller in the line it prints.
install_packages() {
  local caller=$1 p
  shift
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "$caller: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures the build directory DIR with the given cmake options unless it
# already is, with Ninja when it is installed.
configure_once() {
  local dir=$1
  shift
  [ -f "$dir/CMakeCache.txt" ] && return 0
  configure "$dir" "$@"
}

# Configures DIR with the given cmake options, with Ninja when installed.
configure() {
  local dir=$1
  shift
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" "$@"
}

# Configures build-fuzz/ for the fuzz targets (clang, with the fuzzer's
# coverage and the sanitizers) unless it already is, and builds them; for
# tools/fuzz and tools/test alike. Runs of single targets may start side by
# side; one builds at a time.
build_fuzz_targets() {
  CC=clang CXX=clang++ configure_once build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMOSS_WERROR=ON -DQUILLMOSS_FUZZ=ON -DQUILLMOSS_TESTS=OFF
  flock build-fuzz/.build-lock cmake --build build-fuzz --parallel "$(nproc)"
}
